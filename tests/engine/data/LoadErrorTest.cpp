// Every kind of mistake in a scene document is an error naming the file and the JSON path; none is
// ignored and none crashes the loader.
#include "TestTypes.h"

using namespace dltest;

namespace {

struct ErrorCase {
  const char* name;
  const char* entity;  // one entity object, placed in {"entities": [ <entity>, {"name": "Spare"} ]}
  const char* expected;
};

class SceneLoadErrors : public DataTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneLoadErrors, NameTheFileAndThePath) {
  dl::SceneLoader::instance().addTemplateText("Broken", R"({"name": "Broken", "components": [{"type": "Gadget", "cuont": 1}]})");
  std::string doc = std::string(R"({"entities": [)") + GetParam().entity + R"(, {"name": "Spare"}]})";
  int before = dl::log::tally().errors;
  EXPECT_FALSE(build(doc));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(allErrors().find(GetParam().expected), std::string::npos) << allErrors();
  EXPECT_GE(dl::log::tally().errors - before, static_cast<int>(errors.size())) << "every error is logged";
  EXPECT_NE(scene.find("Spare"), nullptr) << "the rest of the document still loads";
}

#define G(fields) R"({"name": "E", "components": [{"type": "Gadget", )" fields "}]}"

INSTANTIATE_TEST_SUITE_P(
    Mistakes, SceneLoadErrors,
    ::testing::Values(
        ErrorCase{"UnknownType", R"({"name": "E", "components": [{"type": "Nope"}]})",
                  "t.json: /entities/0/components/0/type: unknown type 'Nope'"},
        ErrorCase{"AssetTypeAsComponent", R"({"name": "E", "components": [{"type": "TestValue"}]})",
                  "t.json: /entities/0/components/0/type: 'TestValue' is not a component type"},
        ErrorCase{"UnknownField", G(R"("cuont": 1)"), "t.json: /entities/0/components/0/cuont: type Gadget has no field 'cuont'"},
        ErrorCase{"UnknownRecordField", G(R"("point": {"y": 1})"), "t.json: /entities/0/components/0/point/y: unknown field"},
        ErrorCase{"WrongValueType", G(R"("count": "five")"), "t.json: /entities/0/components/0/count: expected an integer"},
        ErrorCase{"WrongListItem", G(R"("numbers": [1, "x"])"), "t.json: /entities/0/components/0/numbers/1: expected an integer"},
        ErrorCase{"IntegerOutOfRange", G(R"("small": 300)"), "t.json: /entities/0/components/0/small: out of range"},
        ErrorCase{"HugeFloatForInteger", G(R"("count": 1e30)"), "t.json: /entities/0/components/0/count:"},
        ErrorCase{"UnknownEnumValue", G(R"("mood": "Furious")"), "t.json: /entities/0/components/0/mood: unknown value 'Furious'"},
        ErrorCase{"ShortVector", G(R"("v3": [1])"), "t.json: /entities/0/components/0/v3: expected 3 numbers"},
        ErrorCase{"BadColour", G(R"("color": "#zzzzzz")"), "t.json: /entities/0/components/0/color: expected a colour"},
        ErrorCase{"UnknownAsset", G(R"("asset": "@Missing")"), "t.json: /entities/0/components/0/asset: unknown asset '@Missing'"},
        ErrorCase{"AssetOfWrongType", G(R"("asset": "@Unrelated")"), "t.json: /entities/0/components/0/asset: asset '@Unrelated' is not of the expected type"},
        ErrorCase{"BadEntityPath", G(R"("target": "E/Nope")"), "t.json: /entities/0/components/0/target: no entity at 'E/Nope'"},
        ErrorCase{"BadRelativePath", G(R"("targets": ["./Nope"])"), "t.json: /entities/0/components/0/targets/0: no entity at './Nope'"},
        ErrorCase{"MissingComponent", G(R"("peer": "Spare:Gadget")"), "t.json: /entities/0/components/0/peer: entity 'Spare' has no component Gadget"},
        ErrorCase{"UnknownTemplateField", G(R"("prefab": "Nope")"), "t.json: /entities/0/components/0/prefab: unknown template 'Nope'"},
        ErrorCase{"UnknownTemplate", R"({"template": "Nope"})", "t.json: /entities/0/template: unknown template 'Nope'"},
        ErrorCase{"ErrorInsideATemplate", R"({"template": "Broken"})", "templates/Broken.json: /components/0/cuont: type Gadget has no field 'cuont'"},
        ErrorCase{"BadOverrideChild", R"({"template": "Broken", "overrides": {"Nope:Gadget": {}}})", "t.json: /entities/0/overrides/Nope:Gadget: no child 'Nope'"},
        ErrorCase{"BadOverrideField", R"({"template": "Broken", "overrides": {"Gadget": {"nope": 1}}})", "t.json: /entities/0/overrides/Gadget/nope: type Gadget has no field 'nope'"},
        ErrorCase{"UnknownMethod", G(R"("onPing": [{"target": "E:Gadget", "method": "Nope"}])"),
                  "t.json: /entities/0/components/0/onPing/0/method: type Gadget has no bindable operation 'Nope'"},
        ErrorCase{"UnknownCallTarget", G(R"("onPing": [{"target": "Nobody", "method": "Ping"}])"),
                  "t.json: /entities/0/components/0/onPing/0/target: no entity at 'Nobody'"},
        ErrorCase{"UnknownCallAsset", G(R"("onPing": [{"target": "@Nope", "method": "SetValue", "arg": 1}])"),
                  "t.json: /entities/0/components/0/onPing/0/target: unknown asset '@Nope'"},
        ErrorCase{"WrongFixedArgument", G(R"("onPing": [{"target": "E:Gadget", "method": "TakeInt", "arg": "x"}])"),
                  "t.json: /entities/0/components/0/onPing/0/arg: expected an integer"},
        ErrorCase{"WrongAssetArgument", G(R"("onPing": [{"target": "E:Gadget", "method": "TakeAsset", "arg": "@Unrelated"}])"),
                  "t.json: /entities/0/components/0/onPing/0/arg: asset '@Unrelated' is not of the expected type"},
        ErrorCase{"MissingArgument", G(R"("onPing": [{"target": "E:Gadget", "method": "TakeInt"}])"),
                  "t.json: /entities/0/components/0/onPing/0/arg: 'TakeInt' needs an argument"},
        ErrorCase{"ArgumentForNoArgumentMethod", G(R"("onPing": [{"target": "E:Gadget", "method": "Ping", "arg": 1}])"),
                  "t.json: /entities/0/components/0/onPing/0/arg: 'Ping' takes no argument"},
        ErrorCase{"DynamicWithoutEventArgument", G(R"("onPing": [{"target": "E:Gadget", "method": "TakeInt", "dynamic": true}])"),
                  "t.json: /entities/0/components/0/onPing/0/dynamic: this list has no argument to pass to 'TakeInt'"},
        ErrorCase{"DynamicOfTheWrongKind", G(R"("onString": [{"target": "E:Gadget", "method": "TakeInt", "dynamic": true}])"),
                  "t.json: /entities/0/components/0/onString/0/dynamic: cannot pass a string to 'TakeInt'"},
        ErrorCase{"DynamicNotABoolean", G(R"("onInt": [{"target": "E:Gadget", "method": "TakeInt", "dynamic": "yes"}])"),
                  "t.json: /entities/0/components/0/onInt/0/dynamic: expected a boolean"},
        ErrorCase{"CallKeyTypo", G(R"("onPing": [{"target": "E:Gadget", "method": "Ping", "dynamc": true}])"),
                  "t.json: /entities/0/components/0/onPing/0/dynamc: unknown key"},
        ErrorCase{"EntityKeyTypo", R"({"nmae": "E"})", "t.json: /entities/0/nmae: unknown key"},
        ErrorCase{"NameNotText", R"({"name": 5})", "t.json: /entities/0/name: expected a text"},
        ErrorCase{"UnknownLayer", R"({"name": "E", "layer": "Lava"})", "t.json: /entities/0/layer: unknown layer"},
        ErrorCase{"ChildrenNotAList", R"({"name": "E", "children": {}})", "t.json: /entities/0/children: expected a list of entities"},
        ErrorCase{"EntityNotAnObject", R"(3)", "t.json: /entities/0: an entity must be an object"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef G

TEST_F(DataTest, DocumentLevelMistakes) {
  EXPECT_FALSE(build("{ not json"));
  EXPECT_NE(allErrors().find("t.json: /: not valid JSON"), std::string::npos) << allErrors();
  EXPECT_FALSE(build(R"({"entitys": []})"));
  EXPECT_NE(allErrors().find("t.json: /: a scene needs an \"entities\" list"), std::string::npos) << allErrors();
  dl::SceneLoader::instance().addTemplateText("Loop", R"({"template": "Loop"})");
  EXPECT_FALSE(build(R"({"entities": [{"template": "Loop"}]})"));
  EXPECT_NE(allErrors().find("templates nest too deep"), std::string::npos) << allErrors();
  dl::SceneLoader::instance().addTemplateText("Garbled", "{ nope");
  EXPECT_FALSE(build(R"({"entities": [{"template": "Garbled"}]})"));
  EXPECT_NE(allErrors().find("Garbled"), std::string::npos) << allErrors();
}

}  // namespace
