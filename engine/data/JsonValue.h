#pragma once
// The few operations field codecs need on a JSON value, out of line: a header that describes fields
// sees only the JSON library's forward declarations, and only the loaders and codecs (.cpp) parse the
// library itself (it is most of the compile time of every file that includes it).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace dl {

using json = nlohmann::json;

namespace jv {

bool isNull(const json& j);
bool isBool(const json& j);
bool isNumber(const json& j);
bool isInteger(const json& j);  // signed or unsigned
bool isUnsigned(const json& j);
bool isFloat(const json& j);
bool isString(const json& j);
bool isArray(const json& j);
bool isObject(const json& j);

bool asBool(const json& j);
int64_t asInt(const json& j);
uint64_t asUnsigned(const json& j);
double asDouble(const json& j);
const std::string& asString(const json& j);

size_t size(const json& j);
const json& at(const json& array, size_t i);
void forEachMember(const json& object, const std::function<void(const std::string&, const json&)>& fn);

void setNull(json& out);
void setBool(json& out, bool v);
void setInt(json& out, int64_t v);
void setUnsigned(json& out, uint64_t v);
void setFloat(json& out, double v);
void setString(json& out, const std::string& v);
void setArray(json& out);                            // an empty list
void setObject(json& out);                           // an empty object
json& append(json& array);                           // a new null element
json& member(json& object, const std::string& key);  // made an object when it is none

}  // namespace jv
}  // namespace dl
