/*
 * Gives the test types the names by which data documents refer to them. The registrations pair a
 * string key with a member pointer, so a loader can set a field or bind an event target without
 * knowing the C++ class. Point describes itself through a static list instead, and the remaining
 * functions turn received arguments into text that a test can compare.
 */
#include "TestTypes.h"

#include <sstream>

#include "engine/data/TypeRegistry.h"

namespace dltest {

// The names follow the order of the enumerators in the header (Calm 0, Angry 1, Sleepy 2), so
// reorder or extend both together.
DL_ENUM(Mood, "Calm", "Angry", "Sleepy");

std::vector<dl::RecordField<Point>> Point::fields() {
  return {dl::RecordField<Point>::make("x", &Point::x), dl::RecordField<Point>::make("label", &Point::label)};
}

// Stream output drops trailing zeros, so 3 gives "3" and 2.5 gives "2.5", where std::to_string
// would give "3.000000".
std::string Gadget::fmt(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// The pointer form of any_cast yields null on a mismatch instead of throwing, and it matches the
// exact stored type only. An int 7 is heard as "object:int 7", while a double is not taken for a
// float and ends as "object:other".
void Gadget::TakeObject(std::any o) {
  std::string d = "empty";
  if (auto* b = std::any_cast<bool>(&o)) d = *b ? "bool true" : "bool false";
  else if (auto* i = std::any_cast<int>(&o)) d = "int " + std::to_string(*i);
  else if (auto* f = std::any_cast<float>(&o)) d = "float " + fmt(*f);
  else if (auto* s = std::any_cast<std::string>(&o)) d = "string " + *s;
  else if (auto* p = std::any_cast<Point>(&o)) d = "point " + std::to_string(p->x);
  else if (auto* e = std::any_cast<dl::Entity*>(&o)) d = "entity " + (*e)->path();
  else if (o.has_value()) d = "other";
  heard.push_back("object:" + d);
}

// The load counters of the class are left out here, so they stay plain test probes and not data
// fields.
DL_REGISTER_TYPE(TestValue, Asset) {
  t.field("value", &TestValue::value);
  t.field("next", &TestValue::next);
  t.field("list", &TestValue::list);
  t.field("onChanged", &TestValue::onChanged);
  t.method("SetValue", &TestValue::SetValue);
}

DL_REGISTER_TYPE(OtherAsset, Asset) { t.field("n", &OtherAsset::n); }

DL_REGISTER_TYPE(Gadget, Component) {
  t.field("flag", &Gadget::flag);
  t.field("count", &Gadget::count);
  // The bounds match the header's note on this field; for the list below they are meant for each
  // element.
  t.field("limited", &Gadget::limited).range(0, 100);
  t.field("limitedList", &Gadget::limitedList).range(0, 100);
  t.field("big", &Gadget::big);
  t.field("small", &Gadget::small);
  t.field("ratio", &Gadget::ratio);
  t.field("precise", &Gadget::precise);
  t.field("text", &Gadget::text);
  t.field("mood", &Gadget::mood);
  t.field("v2", &Gadget::v2);
  t.field("v3", &Gadget::v3);
  t.field("q", &Gadget::q);
  t.field("color", &Gadget::color);
  t.field("asset", &Gadget::asset);
  t.field("target", &Gadget::target);
  t.field("peer", &Gadget::peer);
  t.field("prefab", &Gadget::prefab);
  t.field("numbers", &Gadget::numbers);
  t.field("targets", &Gadget::targets);
  t.field("point", &Gadget::point);
  t.field("points", &Gadget::points);
  t.field("onPing", &Gadget::onPing);
  t.field("onBool", &Gadget::onBool);
  t.field("onInt", &Gadget::onInt);
  t.field("onFloat", &Gadget::onFloat);
  t.field("onString", &Gadget::onString);
  t.field("onVec", &Gadget::onVec);
  t.field("onMood", &Gadget::onMood);
  t.field("onAsset", &Gadget::onAsset);
  t.field("onEntity", &Gadget::onEntity);
  t.field("onGadget", &Gadget::onGadget);
  t.field("onObject", &Gadget::onObject);
  // These strings are what a binding's "method" entry names, so renaming one breaks the documents
  // that use it.
  t.method("Ping", &Gadget::Ping);
  t.method("TakeBool", &Gadget::TakeBool);
  t.method("TakeInt", &Gadget::TakeInt);
  t.method("TakeFloat", &Gadget::TakeFloat);
  t.method("TakeString", &Gadget::TakeString);
  t.method("TakeVec", &Gadget::TakeVec);
  t.method("TakeMood", &Gadget::TakeMood);
  t.method("TakeAsset", &Gadget::TakeAsset);
  t.method("TakeEntity", &Gadget::TakeEntity);
  t.method("TakeGadget", &Gadget::TakeGadget);
  t.method("TakeObject", &Gadget::TakeObject);
}

}  // namespace dltest
