/*
 * Implements the small JSON interface of the field codecs by forwarding each call to
 * nlohmann::json. The as functions expect a matching type, which callers test first with the is
 * functions; on a mismatch the library throws.
 */
#include "engine/data/JsonValue.h"

#include <nlohmann/json.hpp>

namespace dl::jv {

bool isNull(const json& j) { return j.is_null(); }
bool isBool(const json& j) { return j.is_boolean(); }
bool isNumber(const json& j) { return j.is_number(); }
bool isInteger(const json& j) { return j.is_number_integer(); }
bool isUnsigned(const json& j) { return j.is_number_unsigned(); }
bool isFloat(const json& j) { return j.is_number_float(); }
bool isString(const json& j) { return j.is_string(); }
bool isArray(const json& j) { return j.is_array(); }
bool isObject(const json& j) { return j.is_object(); }

bool asBool(const json& j) { return j.get<bool>(); }
int64_t asInt(const json& j) { return j.get<int64_t>(); }
uint64_t asUnsigned(const json& j) { return j.get<uint64_t>(); }
double asDouble(const json& j) { return j.get<double>(); }
const std::string& asString(const json& j) { return j.get_ref<const std::string&>(); }

size_t size(const json& j) { return j.size(); }
// The library's const operator[] does not check array bounds, so i must be below size(array).
const json& at(const json& array, size_t i) { return array[i]; }
void forEachMember(const json& object, const std::function<void(const std::string&, const json&)>& fn) {
  for (auto it = object.begin(); it != object.end(); ++it) fn(it.key(), it.value());
}

void setNull(json& out) { out = nullptr; }
void setBool(json& out, bool v) { out = v; }
void setInt(json& out, int64_t v) { out = v; }
void setUnsigned(json& out, uint64_t v) { out = v; }
void setFloat(json& out, double v) { out = v; }
void setString(json& out, const std::string& v) { out = v; }
void setArray(json& out) { out = json::array(); }
void setObject(json& out) { out = json::object(); }
// Anything but an array is replaced by an empty one first. The returned reference holds only until
// the next append, which may move the storage.
json& append(json& array) {
  if (!array.is_array()) array = json::array();
  array.push_back(nullptr);
  return array.back();
}
json& member(json& object, const std::string& key) {
  if (!object.is_object()) object = json::object();
  // Gives the existing member, or adds a null one when the key is new.
  return object[key];
}

}  // namespace dl::jv
