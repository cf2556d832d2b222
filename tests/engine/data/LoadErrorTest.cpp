// Every kind of mistake in a scene document is an error naming the file and the JSON path; none is
// ignored and none crashes the loader.
#include "engine/core/Engine.h"
#include "TestTypes.h"

using namespace dltest;

namespace {

// Feeds faulty scene documents to the loader and checks the message, the JSON path in it and what
// is still built. The parameterised test wraps one faulty entity per case in a document and
// searches the collected errors for the expected text. The tests after it cover faults that do not
// fit in one entity: unreadable documents, template cycles, excessive nesting and values outside a
// field's range. They share the fixture's build, errors and scene, and a template has to be
// registered with the loader before build reads a document that names it.
struct ErrorCase {
  const char* name;
  const char* entity;  // one entity object, placed in {"entities": [ <entity>, {"name": "Spare"} ]}
  const char* expected;
};

// Joins the data fixture with the parameter interface, so one test body runs for each ErrorCase
// with its own fixture object.
class SceneLoadErrors : public DataTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneLoadErrors, NameTheFileAndThePath) {
  // Registered for every case, though only those that name Broken use it. Its single typo, cuont,
  // must be reported under the template's own file and path, not under the scene that copies it.
  dl::Engine::current().system<dl::SceneLoader>().addTemplateText("Broken", R"({"name": "Broken", "components": [{"type": "Gadget", "cuont": 1}]})");
  // The faulty entity comes first, so the expected paths start with /entities/0. Spare follows it
  // to show that loading goes on, and it also serves as an existing entity without a Gadget for
  // the MissingComponent case.
  std::string doc = std::string(R"({"entities": [)") + GetParam().entity + R"(, {"name": "Spare"}]})";
  // The tally is a running total, so only its growth during build counts.
  int before = dl::log::tally().errors;
  EXPECT_FALSE(build(doc));
  ASSERT_FALSE(errors.empty());
  // A substring search, so a case may give only the start of a message. HugeFloatForInteger, for
  // example, stops right after the path.
  EXPECT_NE(allErrors().find(GetParam().expected), std::string::npos) << allErrors();
  EXPECT_GE(dl::log::tally().errors - before, static_cast<int>(errors.size())) << "every error is logged";
  EXPECT_NE(scene.find("Spare"), nullptr) << "the rest of the document still loads";
}

// Adjacent string literals are joined at compile time, so the argument must be a literal itself.
// G(R"("cuont": 1)") becomes {"name": "E", "components": [{"type": "Gadget", "cuont": 1}]}. Commas
// inside the literal do not split the macro argument.
#define G(fields) R"({"name": "E", "components": [{"type": "Gadget", )" fields "}]}"

// Each case name becomes part of a test name, so it must be unique and consist of letters, digits
// or underscores. 4294967297 is 2^32 + 1: cut to 32 bits it would turn into 1, a valid mood, so
// the loader has to check the number before converting it. 1e308 and -1e39 fit a double but exceed
// a float's limit of about 3.4e38. The nested array in the last case stays below the document's
// depth limit, so it gets as far as the check of the field.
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
        ErrorCase{"EntityNotAnObject", R"(3)", "t.json: /entities/0: an entity must be an object"},
        // Numbers the conversion would silently change.
        ErrorCase{"EnumNumberOutOfRange", G(R"("mood": 99)"), "t.json: /entities/0/components/0/mood: no value number 99 in this enumeration"},
        ErrorCase{"EnumNumberTruncated", G(R"("mood": 4294967297)"), "t.json: /entities/0/components/0/mood: no value number 4294967297"},
        ErrorCase{"FloatBeyondFloatRange", G(R"("ratio": 1e308)"), "t.json: /entities/0/components/0/ratio: out of the float range: number 1e+308"},
        ErrorCase{"VectorBeyondFloatRange", G(R"("v3": [0, -1e39, 0])"), "t.json: /entities/0/components/0/v3/1: out of the float range"},
        ErrorCase{"ScaleBeyondFloatRange", R"({"name": "E", "scale": 1e300})", "t.json: /entities/0/scale: out of the float range"},
        ErrorCase{"LayerTruncated", R"({"name": "E", "layer": 4294967297})", "t.json: /entities/0/layer: unknown layer number 4294967297"},
        // Documented ranges of count- and size-like fields.
        ErrorCase{"FieldOutOfItsRange", G(R"("limited": 2147483647)"),
                  "t.json: /entities/0/components/0/limited: out of its range 0 to 100: number 2147483647; the default is kept"},
        ErrorCase{"ListElementOutOfItsRange", G(R"("limitedList": [1, -3])"), "t.json: /entities/0/components/0/limitedList/1: out of its range 0 to 100"},
        // A wrong value is described by its kind and size, not printed.
        ErrorCase{"WrongValueDescribedBySize", G(R"("count": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])"),
                  "t.json: /entities/0/components/0/count: expected an integer, found array of 1 items"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef G

// Mistakes above the level of a single entity. Those in the scene text are reported at path "/",
// those in a template under that template's file.
TEST_F(DataTest, DocumentLevelMistakes) {
  EXPECT_FALSE(build("{ not json"));
  EXPECT_NE(allErrors().find("t.json: /: not valid JSON"), std::string::npos) << allErrors();
  // The misspelt key leaves the document without the list it must have, so the whole build fails.
  EXPECT_FALSE(build(R"({"entitys": []})"));
  EXPECT_NE(allErrors().find("t.json: /: a scene needs an \"entities\" list"), std::string::npos) << allErrors();
  // The shortest possible cycle: the template's root is a copy of itself.
  dl::Engine::current().system<dl::SceneLoader>().addTemplateText("Loop", R"({"template": "Loop"})");
  EXPECT_FALSE(build(R"({"entities": [{"template": "Loop"}]})"));
  EXPECT_NE(allErrors().find("templates/Loop.json: /template: template cycle: Loop -> Loop"), std::string::npos) << allErrors();
  // Text that is not JSON can be registered. The test expects the failure from the build that uses
  // the template.
  dl::Engine::current().system<dl::SceneLoader>().addTemplateText("Garbled", "{ nope");
  EXPECT_FALSE(build(R"({"entities": [{"template": "Garbled"}]})"));
  EXPECT_NE(allErrors().find("Garbled"), std::string::npos) << allErrors();
}

// A template that includes itself several times used to build fan-out^17 entities before the depth
// limit stopped it (fan-out 3: 3.4 GB); the cycle is now reported at its first repeat.
TEST_F(DataTest, TemplateCyclesStopAtTheFirstRepeat) {
  auto& loader = dl::Engine::current().system<dl::SceneLoader>();
  // Each of the three children names Fan again, and each is reported once at its own index, which
  // gives three errors.
  loader.addTemplateText("Fan", R"({"name": "Fan", "children": [{"template": "Fan"}, {"template": "Fan"}, {"template": "Fan"}]})");
  // Leads to Pong through a plain child, so the cycle must be found across ordinary entities and
  // across two templates.
  loader.addTemplateText("Ping", R"({"name": "Ping", "children": [{"name": "Deep", "children": [{"template": "Pong"}]}]})");
  // Both children lead back to Ping, which adds two errors to Fan's three.
  loader.addTemplateText("Pong", R"({"name": "Pong", "children": [{"template": "Ping"}, {"template": "Ping"}]})");
  // Two copies of Leaf side by side. Neither lies inside the other, so a check that merely
  // remembered the templates already used would wrongly call this a cycle.
  loader.addTemplateText("Twice", R"({"name": "Twice", "children": [{"template": "Leaf"}, {"template": "Leaf"}]})");
  loader.addTemplateText("Leaf", R"({"name": "Leaf"})");
  EXPECT_FALSE(build(R"({"entities": [{"template": "Fan"}, {"template": "Ping"}, {"template": "Twice"}]})"));
  EXPECT_NE(allErrors().find("templates/Fan.json: /children/0/template: template cycle: Fan -> Fan"), std::string::npos) << allErrors();
  EXPECT_NE(allErrors().find("templates/Pong.json: /children/0/template: template cycle: Ping -> Pong -> Ping"), std::string::npos)
      << allErrors();
  EXPECT_EQ(errors.size(), 5u) << allErrors();  // three for Fan, two for Pong; a template used twice is no cycle
  // The cycles elsewhere in the document do not stop this template from being built with both
  // children.
  EXPECT_EQ(scene.find("Twice")->children().size(), 2u);
}

// Nesting past a fixed depth is refused with a message; it used to overflow the stack (10,000 levels of
// children under the sanitizer build, 100,000 in Release; a 100,000-deep array in a number field).
TEST_F(DataTest, DeepNestingIsRefusedNotRecursedInto) {
  std::string deepChildren = R"({"entities": [)";
  // As many levels are closed below as are opened here, so the text is valid JSON and depth is the
  // only reason to refuse it.
  for (int i = 0; i < 10000; ++i) deepChildren += R"({"name": "L", "children": [)";
  for (int i = 0; i < 10000; ++i) deepChildren += "]}";
  deepChildren += "]}";
  EXPECT_FALSE(build(deepChildren));
  EXPECT_NE(allErrors().find("t.json: /: nested deeper than 64 levels"), std::string::npos) << allErrors();

  // The same limit applied to a value instead of entities: 100,000 nested arrays where a number
  // belongs.
  std::string deepNumber = std::string(R"({"entities": [{"name": "E", "components": [{"type": "Gadget", "count": )") +
                           std::string(100000, '[') + "1" + std::string(100000, ']') + "}]}]}";
  EXPECT_FALSE(build(deepNumber));
  EXPECT_NE(allErrors().find("nested deeper than 64 levels"), std::string::npos) << allErrors();
  // The document is over 200,000 characters long, so a message that quoted the value would break
  // this bound.
  EXPECT_LT(allErrors().size(), 200u) << "the value is never printed";

  // Templates nest entities too: each of these adds five levels.
  auto& loader = dl::Engine::current().system<dl::SceneLoader>();
  // Tier0's root is at level 0, Tier1's at level 5, and so on, which would put Bottom at level 75.
  // Each template's text is shallow on its own, so the limit on a single document does not catch
  // this. The entities have to be counted across templates while they are built.
  for (int i = 0; i < 15; ++i) {
    // Each tier names the next and the last holds a plain entity, so the chain ends and the error
    // cannot be a template cycle.
    std::string next = i + 1 < 15 ? R"({"template": "Tier)" + std::to_string(i + 1) + R"("})" : R"({"name": "Bottom"})";
    loader.addTemplateText("Tier" + std::to_string(i), R"({"name": "T", "children": [{"name": "a", "children": [{"name": "b",
      "children": [{"name": "c", "children": [{"name": "d", "children": [)" + next + "]}]}]}]}]}");
  }
  EXPECT_FALSE(build(R"({"entities": [{"template": "Tier0"}]})"));
  EXPECT_NE(allErrors().find("entities nest deeper than 64 levels"), std::string::npos) << allErrors();
}

TEST_F(DataTest, AFieldOutOfItsRangeKeepsItsDefault) {
  // The first component lies outside the range, with 101 just above the limit. The second uses 0
  // and 100 to show that both ends of the range are allowed.
  EXPECT_FALSE(build(R"({"entities": [{"name": "E", "components": [{"type": "Gadget", "limited": 101, "limitedList": [1, 200]},
                                                                 {"type": "Gadget", "limited": 100, "limitedList": [0, 100]}]}]})"));
  // The checks below index the components, in the order in which the document lists them.
  auto comps = scene.find("E")->getComponents<Gadget>();
  ASSERT_EQ(comps.size(), 2u);
  // 5 is the field's default. The value is neither stored as 101 nor clamped to 100.
  EXPECT_EQ(comps[0]->limited, 5);
  // One bad element drops the whole list: the 1 before the 200 is not kept either.
  EXPECT_TRUE(comps[0]->limitedList.empty());
  EXPECT_EQ(comps[1]->limited, 100);
  EXPECT_EQ(comps[1]->limitedList, (std::vector<int>{0, 100}));
  // One error for each bad field of the first component and none for the second.
  EXPECT_EQ(errors.size(), 2u) << allErrors();
}

}  // namespace
