// Scene documents: every field kind, children, references, templates with overrides, instantiate().
#include "engine/core/Engine.h"
#include "TestTypes.h"

using namespace dltest;

namespace {

// Builds scenes from JSON text and checks the entities, fields and references that come out, then
// runs the calls bound in that text. A template is registered with the loader first, build turns a
// document into entities in the fixture's scene, and placeAll, where a test uses it, runs the
// creation hooks afterwards. Invoking a callback list makes Gadgets note what they received in
// heard, which shows the order, the target and the converted argument of each call.
const char* kHero = R"({"entities": [
  {"name": "Hero", "tag": "Player", "layer": "Player", "position": [1, 2, 0], "rotation": 90, "scale": 2,
   "components": [{"type": "Gadget", "flag": true, "count": 5, "big": 9000000000, "small": 200, "ratio": 0.5,
                   "precise": 0.25, "text": "hi", "mood": "Angry", "v2": [1, 2], "v3": {"x": 1, "y": 2, "z": 3},
                   "q": 90, "color": "#ff8000", "asset": "@Speed", "target": "Hero/Arm/Hand",
                   "peer": "./Arm:Gadget", "numbers": [1, 2, 3], "targets": [".", "./Arm", "Other"],
                   "point": {"x": 4, "label": "p"}, "points": [{"x": 1}, {"x": 2, "label": "b"}]}],
   "children": [{"name": "Arm", "components": [{"type": "Gadget", "enabled": false, "target": "../Arm/Hand"}],
                 "children": [{"name": "Hand", "layer": 1}]}]},
  {"name": "Other", "active": false}
]})";

TEST_F(DataTest, SceneReadsEveryFieldKindAndTheHierarchy) {
  ASSERT_TRUE(build(kHero)) << allErrors();
  dl::Entity* hero = scene.find("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->tag(), "Player");
  // A layer given by name is stored as its number, here 2. Hand gives the number 1 directly.
  EXPECT_EQ(hero->layer(), 2);
  EXPECT_EQ(hero->localPosition(), (dl::Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(hero->localRotation(), 90);
  // A single number for scale applies to all three axes.
  EXPECT_EQ(hero->localScale(), (dl::Vec3{2, 2, 2}));
  // An inactive entity is still found by its path.
  EXPECT_FALSE(scene.find("Other")->activeSelf());
  EXPECT_EQ(scene.find("Hero/Arm/Hand")->layer(), 1);

  Gadget* g = hero->getComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->flag);
  EXPECT_EQ(g->count, 5);
  // Nine billion does not fit in 32 bits, so this fails if the value passes through an int on the
  // way.
  EXPECT_EQ(g->big, 9000000000LL);
  EXPECT_EQ(g->small, 200);
  EXPECT_FLOAT_EQ(g->ratio, 0.5f);
  EXPECT_DOUBLE_EQ(g->precise, 0.25);
  EXPECT_EQ(g->text, "hi");
  EXPECT_EQ(g->mood, Mood::Angry);
  EXPECT_EQ(g->v2, (dl::Vec2{1, 2}));
  EXPECT_EQ(g->v3, (dl::Vec3{1, 2, 3}));
  // The single number 90 is an angle in degrees about z. The z part of a quaternion is the sine of
  // half the angle: sin 45° is about 0.707.
  EXPECT_NEAR(g->q.z, std::sin(45 * dl::kDeg2Rad), 1e-5);
  EXPECT_FLOAT_EQ(g->color.r, 1);
  // The green byte 80 in hexadecimal is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(g->color.g, 128 / 255.f, 1e-6);
  EXPECT_EQ(g->asset, dl::Engine::current().system<dl::AssetDatabase>().get<TestValue>("Speed"));
  // Hand stands later in the document than the component that names it, so references can be
  // resolved only once the entities exist.
  EXPECT_EQ(g->target.get(), scene.find("Hero/Arm/Hand"));
  // "./" starts at the component's own entity, and the part after the colon names the component
  // type to fetch there.
  EXPECT_EQ(g->peer.get(), gadget("Hero/Arm"));
  EXPECT_EQ(g->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(g->targets.size(), 3u);
  EXPECT_EQ(g->targets[0].get(), hero);
  EXPECT_EQ(g->targets[1].get(), scene.find("Hero/Arm"));
  EXPECT_EQ(g->targets[2].get(), scene.find("Other"));
  EXPECT_EQ(g->point.x, 4);
  EXPECT_EQ(g->point.label, "p");
  ASSERT_EQ(g->points.size(), 2u);
  EXPECT_EQ(g->points[1].label, "b");

  Gadget* arm = gadget("Hero/Arm");
  EXPECT_FALSE(arm->enabled());
  // ".." climbs from Arm to Hero, and the path then goes down again through Arm to Hand.
  EXPECT_EQ(arm->target.get(), scene.find("Hero/Arm/Hand"));

  // Must come after the build. The hook stores the count it sees, so a 5 proves that the field was
  // already filled by then.
  placeAll();
  EXPECT_EQ(g->countAtCreate, 5) << "fields are set before onCreate";
}

// The references use the template's own names, with or without the root name in front. The counts
// 1 and 2 differ from every overriding value, so a test can tell which one a copy ended up with.
const char* kBullet = R"({"name": "Bullet",
  "components": [{"type": "Gadget", "count": 1, "target": "Bullet/Tip", "peer": "Tip:Gadget",
                  "onPing": [{"target": "Tip:Gadget", "method": "TakeInt", "arg": 7}]}],
  "children": [{"name": "Tip", "components": [{"type": "Gadget", "count": 2, "target": "Bullet"}]}]})";

// Both copies get new names, so a path such as Bullet/Tip matches nothing in the scene by its
// text. It has to be resolved inside the copy it belongs to.
TEST_F(DataTest, TemplateInstancesResolveTheirOwnReferencesAfterRenamingAndOverrides) {
  dl::Engine::current().system<dl::SceneLoader>().addTemplateText("Bullet", kBullet);
  // An override key is a component type for the root, or a child path, a colon and a type. An
  // override's references can reach the surrounding scene, as Gun:Gadget does.
  ASSERT_TRUE(build(R"({"entities": [
    {"name": "Gun", "components": [{"type": "Gadget", "prefab": "Bullet"}]},
    {"template": "Bullet", "name": "B1", "position": [3, 0, 0]},
    {"template": "Bullet", "name": "B2",
     "overrides": {"Gadget": {"count": 10, "peer": "Gun:Gadget"}, "Tip:Gadget": {"count": 20, "target": "."}},
     "children": [{"name": "Extra"}]}
  ]})")) << allErrors();
  Gadget* b1 = gadget("B1");
  Gadget* b2 = gadget("B2");
  ASSERT_TRUE(b1 && b2);
  // The field keeps the template's name and does not hold a copy of it.
  EXPECT_EQ(gadget("Gun")->prefab.name, "Bullet");
  EXPECT_EQ(scene.find("B1")->localPosition(), (dl::Vec3{3, 0, 0}));
  // template references stay inside each copy, whatever the copy is called
  EXPECT_EQ(b1->target.get(), scene.find("B1/Tip"));
  EXPECT_EQ(b1->peer.get(), gadget("B1/Tip"));
  EXPECT_EQ(gadget("B1/Tip")->target.get(), scene.find("B1"));
  // B2 overrides count and peer but not target, so the template's reference still applies.
  EXPECT_EQ(b2->target.get(), scene.find("B2/Tip"));
  // overrides: root and child components; "." is the overridden component's own entity
  EXPECT_EQ(b1->count, 1);
  EXPECT_EQ(b2->count, 10);
  EXPECT_EQ(b2->peer.get(), gadget("Gun"));
  EXPECT_EQ(gadget("B2/Tip")->count, 20);
  EXPECT_EQ(gadget("B2/Tip")->target.get(), scene.find("B2/Tip"));
  // Children listed beside a template are added to the copy and do not replace the template's own,
  // as Tip is still there.
  EXPECT_NE(scene.find("B2/Extra"), nullptr);
  // bound calls inside a template target the copy's own child
  b2->onPing.invoke();
  // Only B2 was invoked, so B1's Tip must stay silent. A call still tied to the template or to the
  // other copy would show up here.
  EXPECT_EQ(gadget("B2/Tip")->heard, (std::vector<std::string>{"int:7"}));
  EXPECT_TRUE(gadget("B1/Tip")->heard.empty());
}

// Covers both directions: targets grows from one item to six and points from one to five, while
// onPing shrinks from two calls to one.
TEST_F(DataTest, OverridesReplaceListsAndBoundCallsCleanly) {
  dl::Engine::current().system<dl::SceneLoader>().addTemplateText("Shooter", R"({"name": "Shooter",
    "components": [{"type": "Gadget", "targets": ["Shooter/A"],
                    "points": [{"x": 1}],
                    "onPing": [{"target": "Shooter/A:Gadget", "method": "TakeInt", "arg": 1},
                               {"target": "Shooter/A:Gadget", "method": "TakeInt", "arg": 2}]}],
    "children": [{"name": "A", "components": [{"type": "Gadget"}]}, {"name": "B", "components": [{"type": "Gadget"}]}]})");
  ASSERT_TRUE(build(R"({"entities": [{"template": "Shooter", "overrides": {"Gadget": {
    "targets": ["./B", "./A", ".", "./B", "./A", "."],
    "points": [{"x": 5}, {"x": 6}, {"x": 7}, {"x": 8}, {"x": 9}],
    "onPing": [{"target": "./B:Gadget", "method": "Ping"}]}}}]})")) << allErrors();
  Gadget* g = gadget("Shooter");
  ASSERT_EQ(g->targets.size(), 6u);
  EXPECT_EQ(g->targets[0].get(), scene.find("Shooter/B"));
  EXPECT_EQ(g->targets[2].get(), scene.find("Shooter"));
  ASSERT_EQ(g->points.size(), 5u);
  EXPECT_EQ(g->points[4].x, 9);
  // A list overwritten item by item would keep the template's second call here, and A would then
  // hear int:2.
  ASSERT_EQ(g->onPing.size(), 1u);
  g->onPing.invoke();
  EXPECT_TRUE(gadget("Shooter/A")->heard.empty()) << "the template's own calls are replaced";
  EXPECT_EQ(gadget("Shooter/B")->heard, (std::vector<std::string>{"ping"}));

  // An override entry that fails leaves an empty slot, never the template's call it replaced.
  EXPECT_FALSE(build(R"({"entities": [{"template": "Shooter", "name": "S2", "overrides": {"Gadget": {
    "onPing": [{"target": "./Nope:Gadget", "method": "Ping"}]}}}]})"));
  gadget("S2")->onPing.invoke();
  EXPECT_TRUE(gadget("S2/A")->heard.empty());
}

TEST_F(DataTest, NestedTemplatesAndOverridesIntoThem) {
  dl::Engine::current().system<dl::SceneLoader>().addTemplateText("Bullet", kBullet);
  // Turret refers to a child that is itself a renamed copy of Bullet, so two sets of template
  // names have to be resolved, each within its own copy.
  dl::Engine::current().system<dl::SceneLoader>().addTemplateText("Turret", R"({"name": "Turret",
    "children": [{"template": "Bullet", "name": "Loaded"}],
    "components": [{"type": "Gadget", "target": "Turret/Loaded/Tip"}]})");
  // The key walks through the nested copy by its new name, Loaded, to reach a component that the
  // inner template defines.
  ASSERT_TRUE(build(R"({"entities": [{"template": "Turret", "name": "T",
    "overrides": {"Loaded/Tip:Gadget": {"count": 33}}}]})")) << allErrors();
  EXPECT_EQ(gadget("T")->target.get(), scene.find("T/Loaded/Tip"));
  EXPECT_EQ(gadget("T/Loaded")->target.get(), scene.find("T/Loaded/Tip"));
  // Inside Bullet this reference names the root, which here is the entity called Loaded and not
  // the outer T.
  EXPECT_EQ(gadget("T/Loaded/Tip")->target.get(), scene.find("T/Loaded"));
  EXPECT_EQ(gadget("T/Loaded/Tip")->count, 33);
}

TEST_F(DataTest, InstantiateCopiesATemplateIntoTheWorldWithItsHooks) {
  dl::Engine::current().system<dl::SceneLoader>().addTemplateText("Bullet", kBullet);
  dl::Entity* parent = engine.instantiateEmpty("Holder", &scene);
  // The offset separates world from local positions: a copy placed at world x = 11 under this
  // parent has local x = 1.
  parent->setLocalPosition({10, 0, 0});
  dl::Entity* a = dl::instantiate("Bullet", {1, 2, 0}, 45, nullptr, &scene);
  // No scene is passed. The copy ends up in its parent's scene, as checked below.
  dl::Entity* b = dl::instantiate(dl::TemplateRef{"Bullet"}, {11, 0, 0}, 0, parent);
  ASSERT_TRUE(a && b);
  // Neither placeAll nor a frame has run yet, so the creation hook must have run inside
  // instantiate, after the fields were set.
  EXPECT_EQ(a->getComponent<Gadget>()->countAtCreate, 1);
  EXPECT_EQ(a->position(), (dl::Vec3{1, 2, 0}));
  EXPECT_FLOAT_EQ(a->rotation(), 45);
  EXPECT_EQ(b->parent(), parent);
  EXPECT_NEAR(b->localPosition().x, 1, 1e-5);
  EXPECT_EQ(b->scene(), &scene);
  EXPECT_EQ(a->getComponent<Gadget>()->target.get(), a->findChild("Tip"));
  EXPECT_EQ(b->getComponent<Gadget>()->target.get(), b->findChild("Tip"));
  engine.runFrame(0.f);
  // Two copies with one Gadget on the root and one on Tip each.
  EXPECT_EQ(engine.findComponents<Gadget>().size(), 4u);
  // An unknown name and an empty reference each return null and log at least one error, hence the
  // growth by two.
  int before = dl::log::tally().errors;
  EXPECT_EQ(dl::instantiate("Nope", {}, 0), nullptr);
  EXPECT_EQ(dl::instantiate(dl::TemplateRef{}, {}, 0), nullptr);
  EXPECT_GE(dl::log::tally().errors, before + 2);
}

// ---------------------------------------------------------------- bound callback lists

struct FixedCase {
  // Names the operation to bind. The argument is pasted into the document as raw JSON, so a text
  // needs its own quotes, and heard is the single entry the Gadget should record.
  const char* method;
  const char* arg;  // JSON, or nullptr for none
  std::string heard;
};
class FixedArguments : public DataTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedArguments, ReachTheOperation) {
  const FixedCase& c = GetParam();
  std::string call = std::string(R"({"target": "Hero:Gadget", "method": ")") + c.method + "\"";
  // A null pointer leaves the "arg" key out, while the text "null" writes a JSON null, which is an
  // argument in its own right. The first suits Ping, the second TakeAsset and TakeObject.
  if (c.arg) call += std::string(R"(, "arg": )") + c.arg;
  call += "}";
  // Arm is there so that the entity and component arguments have something other than Hero to
  // name.
  ASSERT_TRUE(build(R"({"entities": [{"name": "Hero", "children": [{"name": "Arm", "components": [{"type": "Gadget"}]}],
    "components": [{"type": "Gadget", "onPing": [)" + call + "]}]}]}"))
      << allErrors();
  Gadget* g = gadget("Hero");
  g->onPing.invoke();
  // Exactly one entry: the call must neither be dropped nor run twice.
  ASSERT_EQ(g->heard.size(), 1u);
  EXPECT_EQ(g->heard[0], c.heard);
}

// The index is added to each test name because methods such as TakeObject occur several times.
// "./Arm" without a type works for TakeGadget because the parameter already says which component
// is wanted. TakeObject has no fixed type, so the kind of JSON value decides what arrives: int,
// string, bool or empty.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FixedArguments,
    ::testing::Values(FixedCase{"Ping", nullptr, "ping"}, FixedCase{"TakeBool", "true", "bool:true"},
                      FixedCase{"TakeInt", "-4", "int:-4"}, FixedCase{"TakeFloat", "0.5", "float:0.5"},
                      FixedCase{"TakeString", R"("go")", "string:go"},
                      FixedCase{"TakeVec", "[1, 2, 3]", "vec:1,2,3"}, FixedCase{"TakeMood", R"("Sleepy")", "mood:2"},
                      FixedCase{"TakeAsset", R"("@Speed")", "asset:Speed"},
                      FixedCase{"TakeAsset", "null", "asset:null"},
                      FixedCase{"TakeEntity", R"("Hero/Arm")", "entity:Hero/Arm"},
                      FixedCase{"TakeEntity", R"(".")", "entity:Hero"},
                      FixedCase{"TakeGadget", R"("Hero/Arm:Gadget")", "gadget:Hero/Arm"},
                      FixedCase{"TakeGadget", R"("./Arm")", "gadget:Hero/Arm"},
                      FixedCase{"TakeObject", "3", "object:int 3"},
                      FixedCase{"TakeObject", R"("text")", "object:string text"},
                      FixedCase{"TakeObject", "true", "object:bool true"},
                      FixedCase{"TakeObject", "null", "object:empty"}),
    [](const auto& info) { return std::string(info.param.method) + std::to_string(info.index); });

TEST_F(DataTest, AssetAndEntityTargetsAndDesignOrder) {
  // The order matters. The fourth call destroys Hero, the owner of the list, while the list is
  // still running, so the TakeInt before it must be heard and the one after it must not.
  ASSERT_TRUE(build(R"({"entities": [
    {"name": "Panel", "active": false},
    {"name": "Hero", "components": [{"type": "Gadget", "onPing": [
       {"target": "@Speed", "method": "SetValue", "arg": 9},
       {"target": "Panel", "method": "SetActive", "arg": true},
       {"target": "Hero:Gadget", "method": "TakeInt", "arg": 1},
       {"target": "Hero", "method": "Destroy"},
       {"target": "Hero:Gadget", "method": "TakeInt", "arg": 2}]}]}]})")) << allErrors();
  placeAll();
  Gadget* g = gadget("Hero");
  // The handle turns false once the entity is gone. That makes it possible to check that Destroy
  // took effect during invoke, with no frame run in between.
  dl::Handle<dl::Entity> hero(scene.find("Hero"));
  g->onPing.invoke();
  EXPECT_FLOAT_EQ(dl::Engine::current().system<dl::AssetDatabase>().get<TestValue>("Speed")->value, 9);
  EXPECT_TRUE(scene.find("Panel")->activeSelf());
  EXPECT_FALSE(hero);
  // the component is destroyed by the fourth call: the fifth is passed over
  EXPECT_EQ(g->heard, (std::vector<std::string>{"int:1"}));
}

TEST_F(DataTest, DynamicArgumentsPassTheEventsOwnValue) {
  // With "dynamic" the value given to invoke is passed on. Several second calls take another type
  // than the event sends: an int goes to a float, a string to an object, an entity to its Gadget
  // and a Gadget to its entity, while Ping drops the value.
  ASSERT_TRUE(build(R"({"entities": [{"name": "Hero", "children": [{"name": "Arm", "components": [{"type": "Gadget"}]}],
    "components": [{"type": "Gadget",
      "onBool": [{"target": ".", "method": "SetActive", "dynamic": true}, {"target": ".:Gadget", "method": "TakeBool", "dynamic": true}],
      "onInt": [{"target": "Hero:Gadget", "method": "TakeInt", "dynamic": true}, {"target": "Hero:Gadget", "method": "TakeFloat", "dynamic": true}],
      "onFloat": [{"target": "Hero:Gadget", "method": "TakeFloat", "dynamic": true}, {"target": "@Stamina", "method": "SetValue", "dynamic": true}],
      "onString": [{"target": "Hero:Gadget", "method": "TakeString", "dynamic": true}, {"target": "Hero:Gadget", "method": "TakeObject", "dynamic": true}],
      "onVec": [{"target": "Hero:Gadget", "method": "TakeVec", "dynamic": true}],
      "onMood": [{"target": "Hero:Gadget", "method": "TakeMood", "dynamic": true}],
      "onAsset": [{"target": "Hero:Gadget", "method": "TakeAsset", "dynamic": true}],
      "onEntity": [{"target": "Hero:Gadget", "method": "TakeEntity", "dynamic": true}, {"target": "Hero:Gadget", "method": "TakeGadget", "dynamic": true}],
      "onGadget": [{"target": "Hero:Gadget", "method": "TakeGadget", "dynamic": true}, {"target": "Hero:Gadget", "method": "TakeEntity", "dynamic": true}],
      "onObject": [{"target": "Hero:Gadget", "method": "TakeObject", "dynamic": true}, {"target": "Hero:Gadget", "method": "Ping", "dynamic": true}]
    }]}]})")) << allErrors();
  Gadget* g = gadget("Hero");
  Gadget* arm = gadget("Hero/Arm");
  // The first call deactivates Hero, yet TakeBool on the same entity is still heard. The lists
  // invoked below also run while Hero is inactive.
  g->onBool.invoke(false);
  g->onInt.invoke(3);
  g->onFloat.invoke(1.5f);
  g->onString.invoke("s");
  g->onVec.invoke({4, 5, 6});
  g->onMood.invoke(Mood::Angry);
  g->onAsset.invoke(dl::Engine::current().system<dl::AssetDatabase>().get<TestValue>("Stamina"));
  g->onEntity.invoke(&arm->entity());
  g->onGadget.invoke(arm);
  // The value is already a std::any and must arrive as the Point itself, not wrapped in a second
  // any.
  g->onObject.invoke(std::any(Point{12, ""}));
  EXPECT_FALSE(scene.find("Hero")->activeSelf());
  EXPECT_FLOAT_EQ(dl::Engine::current().system<dl::AssetDatabase>().get<TestValue>("Stamina")->value, 1.5f);
  // Seventeen calls run and fifteen are heard. SetActive changes the entity and SetValue changes
  // Stamina, so neither leaves an entry here.
  EXPECT_EQ(g->heard, (std::vector<std::string>{"bool:false", "int:3", "float:3", "float:1.5", "string:s", "object:string s",
                                                "vec:4,5,6", "mood:1", "asset:Stamina", "entity:Hero/Arm",
                                                "gadget:Hero/Arm", "gadget:Hero/Arm", "entity:Hero/Arm",
                                                "object:point 12", "ping"}));
}

TEST_F(DataTest, BoundCallsInAssetsTargetOtherAssets) {
  // First names Second before Second is defined. The 0 returned means no errors, so references
  // between assets are resolved after the whole list is read.
  ASSERT_EQ(dl::Engine::current().system<dl::AssetDatabase>().loadDocument("assets/chain.json", R"([
    {"type": "TestValue", "name": "First", "onChanged": [{"target": "@Second", "method": "SetValue", "dynamic": true}]},
    {"type": "TestValue", "name": "Second"}])"), 0);
  // Setting First raises its onChanged with the new value, and the bound call hands that 4 on to
  // Second.
  dl::Engine::current().system<dl::AssetDatabase>().get<TestValue>("First")->SetValue(4);
  EXPECT_FLOAT_EQ(dl::Engine::current().system<dl::AssetDatabase>().get<TestValue>("Second")->value, 4);
}

}  // namespace
