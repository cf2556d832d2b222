// The type registry: inheritance of fields and operations, abstract bases, one registration per name.
#include "TestTypes.h"
#include "engine/data/TypeRegistry.h"

namespace dltest {

// Add and Peek are deliberately absent from this type's own registration below; the derived type
// registers them.
class BaseThing : public dl::Component {
 public:
  int baseValue = 0;
  void Bump() { ++baseValue; }
  void Add(int n) { baseValue += n; }
  int Peek() const { return baseValue; }
};
class DerivedThing : public BaseThing {
 public:
  int own = 0;
};

DL_REGISTER_ABSTRACT(BaseThing, Component) {
  t.field("baseValue", &BaseThing::baseValue);
  t.method("Bump", &BaseThing::Bump);
}
// Members of the base can also be named on the derived type's own registration, and const operations bound.
DL_REGISTER_TYPE(DerivedThing, BaseThing) {
  t.field("own", &DerivedThing::own);
  // The key differs from the C++ name, and the member pointer belongs to the base class, so this
  // covers both a renamed and an inherited operation.
  t.method("AddToBase", &BaseThing::Add);
  t.method("Peek", &BaseThing::Peek);
}

namespace {

// Checks inheritance first by direct registry lookups and then through loaded data, where an
// unknown field and an abstract component must each make the build fail with a named error.
TEST_F(DataTest, DerivedTypesInheritFieldsAndOperations) {
  auto& reg = dl::TypeRegistry::instance();
  const dl::TypeInfo* derived = reg.find("DerivedThing");
  ASSERT_NE(derived, nullptr);
  EXPECT_TRUE(reg.isA(*derived, "BaseThing"));
  EXPECT_NE(reg.findField(*derived, "baseValue"), nullptr);
  EXPECT_NE(reg.findMethod(*derived, "Bump"), nullptr);
  EXPECT_FALSE(reg.find("BaseThing")->create) << "abstract bases are never made from data";
  EXPECT_FALSE(build(R"({"entities": [{"name": "E", "components": [{"type": "DerivedThing", "baseValue": 3, "own": 4,
    "onPing": []}]}]})"));  // onPing is a Gadget field, not a DerivedThing one
  EXPECT_NE(allErrors().find("type DerivedThing has no field 'onPing'"), std::string::npos) << allErrors();
  ASSERT_TRUE(build(R"({"entities": [{"name": "T", "components": [{"type": "DerivedThing", "baseValue": 3, "own": 4}, {"type": "Gadget",
    "onPing": [{"target": ".:BaseThing", "method": "Bump"}, {"target": ".:DerivedThing", "method": "AddToBase", "arg": 10},
               {"target": ".:DerivedThing", "method": "Peek"}]}]}]})")) << allErrors();
  auto* d = scene.find("T")->getComponent<DerivedThing>();
  EXPECT_EQ(d->own, 4);
  // Starting from the loaded 3, Bump adds 1 and AddToBase adds its bound 10, which gives 14; Peek
  // changes nothing. The first target is found under its base type's name although the component
  // is a DerivedThing.
  scene.find("T")->getComponent<Gadget>()->onPing.invoke();
  EXPECT_EQ(d->baseValue, 14);
  EXPECT_FALSE(build(R"({"entities": [{"name": "E", "components": [{"type": "BaseThing"}]}]})"));
  EXPECT_NE(allErrors().find("'BaseThing' is not a component type"), std::string::npos) << allErrors();
}

TEST_F(DataTest, ASecondRegistrationUnderTheSameNameIsRefused) {
  auto& reg = dl::TypeRegistry::instance();
  // The tally is a running total, so only its growth counts.
  int before = dl::log::tally().errors;
  // Even a refused call returns an entry that can be written to. The blank field is pushed into it
  // to show, by the last lookup, that it does not end up in the real Gadget.
  reg.add<OtherAsset>("Gadget", "Asset", false).fields.push_back({});
  EXPECT_GT(dl::log::tally().errors, before);
  EXPECT_EQ(reg.find("Gadget")->type, std::type_index(typeid(Gadget)));
  // Lookup by C++ type must also be unaffected: OtherAsset keeps its first name and does not
  // become "Gadget".
  EXPECT_EQ(reg.find(std::type_index(typeid(OtherAsset)))->name, "OtherAsset");
  EXPECT_EQ(reg.findField(*reg.find("Gadget"), ""), nullptr);
}

}  // namespace
}  // namespace dltest
