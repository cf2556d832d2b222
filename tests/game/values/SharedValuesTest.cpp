// Shared value assets, their setters and the small numeric helpers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/BoundEvent.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/EntityVariable.h"
#include "game/HelperScripts/Values/Extensions.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/GameStateVariable.h"
#include "game/HelperScripts/Values/InputVariables.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/MiscVariables.h"
#include "game/HelperScripts/Values/StateMachineVariable.h"
#include "game/HelperScripts/Values/StringVariable.h"
#include "game/HelperScripts/Values/VariableSetters.h"
#include "game/HelperScripts/Values/Vector3Variable.h"
#include "tests/game/values/ValuesTestSupport.h"

namespace dl::test {
namespace {

// Checks the shared value assets: which changes notify, how values read as text, and how asset
// data links one asset to another. SetValue and Add store the value and then run the callbacks,
// while assigning to value directly tells nobody. Simple cases use plain local variables without
// an engine. The others load asset text first, look the assets up by prefixed name, and only then
// build the scene or event lists that refer to them.
TEST(SharedValues, EveryWriteFiresAfterStoringEvenWhenUnchanged) {
  IntVariable i;
  i.value = 3;
  std::vector<int> seen;
  // The callback records the value it finds in the variable, so the list shows what was stored at
  // the moment of firing.
  auto sub = i.OnValueChangedCallbacks.add([&] { seen.push_back(i.value); });
  i.SetValue(3);
  EXPECT_EQ(seen, (std::vector<int>{3}));
  i.SetValue(3);
  i.Add(-1);
  // The three writes give 3, 3 again and 3 - 1 = 2, one entry each.
  EXPECT_EQ(seen, (std::vector<int>{3, 3, 2}));

  FloatVariable f;
  int fired = 0;
  auto fsub = f.OnValueChangedCallbacks.add([&] { ++fired; });
  // Adding 0 changes nothing but still counts as a write.
  f.Add(0);
  EXPECT_EQ(fired, 1);

  StringVariable s;
  StringVariable* heard = nullptr;
  // A string variable passes itself to its callbacks, where the int and float kinds pass nothing
  // and the bool kind passes its value.
  auto ssub = s.OnValueChangedCallbacks.add([&](StringVariable* v) { heard = v; EXPECT_EQ(v->value, "Menu"); });
  s.SetValue("Menu");
  // The check inside the callback is skipped if it never runs; heard would then still be null and
  // fail here.
  EXPECT_EQ(heard, &s);
}

TEST(SharedValues, InverseAndResetAreSilent) {
  BoolVariable b;
  b.defaultValue = true;
  int fired = 0;
  auto sub = b.OnValueChangedCallbacks.add([&](bool) { ++fired; });
  b.Inverse();
  EXPECT_TRUE(b.value);
  // Inverse has already made the value equal to the default, so it is set back to false to give
  // Reset something to do.
  b.value = false;
  b.Reset();
  EXPECT_TRUE(b.value);
  EXPECT_EQ(fired, 0);
  // This write proves that the callback is connected, so the count of 0 above really means
  // silence.
  b.SetValue(false);
  EXPECT_EQ(fired, 1);
}

TEST(SharedValues, StateMachineFiresExitThenChangeEvenForTheSameState) {
  StateMachineVariable sm;
  std::vector<std::string> order;
  auto a = sm.OnStateExitCallbacks.add([&](eSMState s) {
    order.push_back(std::string("exit:") + (s == eSMState::Moving ? "Moving" : "Diving"));
    EXPECT_EQ(sm.currentState, s);  // still the old state
  });
  auto b = sm.OnStateChangeCallbacks.add([&](eSMState s) {
    order.push_back(std::string("change:") + (s == eSMState::Moving ? "Moving" : "Diving"));
  });
  // A new machine is already in Moving, so this sets the same state again and must still report
  // both an exit and a change.
  sm.SetStateTo(eSMState::Moving);
  // Only this step can show that the exit callback runs before the state is stored, because here
  // the old and new states differ.
  sm.SetStateTo(eSMState::Diving);
  EXPECT_EQ(order, (std::vector<std::string>{"exit:Moving", "change:Moving", "exit:Moving", "change:Diving"}));
  EXPECT_EQ(sm.GetCurrentState(), eSMState::Diving);
}

TEST(SharedValues, TextForms) {
  FloatVariable f;
  IntVariable i;
  BoolVariable b;
  GameStateVariable g;
  struct Case { std::function<void()> set; const Asset* asset; std::string text; };
  // A whole float prints without a decimal part, bools are capitalised, and game states print by
  // name.
  std::vector<Case> cases = {
      {[&] { f.value = 3; }, &f, "3"},
      {[&] { f.value = 0.5f; }, &f, "0.5"},
      {[&] { i.value = -12; }, &i, "-12"},
      {[&] { b.value = true; }, &b, "True"},
      {[&] { b.value = false; }, &b, "False"},
      {[&] { g.value = GameState::Planning; }, &g, "Planning"},
      {[&] { g.value = GameState::GameOver; }, &g, "GameOver"},
  };
  for (auto& c : cases) {
    // Several cases share one variable, so the value is set right before its text is read.
    c.set();
    EXPECT_EQ(c.asset->toString(), c.text);
  }
}

TEST(SharedValues, NumericHelpers) {
  struct ModCase { int x, m, want; };
  // The result takes the sign of the divisor. For -6 and 5, the C++ remainder is -1, and adding 5
  // gives 4; for 3 and -5, 3 - 5 gives -2. An exact multiple stays 0, and a divisor of 0 gives 0,
  // where the plain % operator would be undefined.
  for (auto c : {ModCase{-1, 5, 4}, ModCase{7, 5, 2}, ModCase{-5, 5, 0}, ModCase{-6, 5, 4}, ModCase{3, -5, -2},
                 ModCase{4, 0, 0}})
    EXPECT_EQ(IntExtension::mod(c.x, c.m), c.want) << c.x << " mod " << c.m;
  EXPECT_FLOAT_EQ(MathExtentions::Map(5, 0, 10, 0, 1), 0.5f);
  // Input outside the source range is extended, not clamped: 20 / 10 * 1 = 2.
  EXPECT_FLOAT_EQ(MathExtentions::Map(20, 0, 10, 0, 1), 2.0f);
  // 0 lies halfway between -1 and 1, so it maps halfway between 10 and 20.
  EXPECT_FLOAT_EQ(MathExtentions::Map(0, -1, 1, 10, 20), 15.0f);
  EXPECT_EQ(ExtensionVector3::FlattenVector(Vec3{1, 2, 3}), (Vec3{1, 2, 0}));
}

TEST(SharedValues, MovementVectorReadsOnlyTheAskedAxes) {
  AxisVariable h, v;
  h.axisName = "Horizontal";
  v.axisName = "Vertical";
  // The source is shared by all axis variables, so both h and v read from this one function and
  // differ only by axis name.
  AxisVariable::rawAxisSource = [](const std::string& n) { return n == "Horizontal" ? 0.75f : -1.0f; };
  MovementSetup m;
  m.horizontal = &h;
  m.vertical = &v;
  // The first argument asks for the vertical axis and the second for the horizontal one; an axis
  // not asked for stays 0.
  EXPECT_EQ(m.GetMovementVector2D(false, true), (Vec3{0.75f, 0, 0}));
  EXPECT_EQ(m.GetMovementVector2D(true, false), (Vec3{0, -1, 0}));
  EXPECT_EQ(m.GetMovementVector2D(true, true), (Vec3{0.75f, -1, 0}));
  // The source is static and would outlive this test, so it is cleared; without one, an axis reads
  // as 0.
  AxisVariable::rawAxisSource = nullptr;
  EXPECT_EQ(m.GetMovementVector2D(true, true), (Vec3{0, 0, 0}));
  EXPECT_FALSE(m.isActionButtonDown());  // no keyboard in this game
}

TEST(SharedValues, ConstructionDefaultsAndLoadedFields) {
  Engine engine;
  PreExportInfoSO info;
  EXPECT_EQ(info.enviroment, "Nothing");
  BoolVariable b;
  EXPECT_EQ(b.description, "");
  ButtonVariable button;
  EXPECT_EQ(button.buttonDescription, "");

  auto p = prefixed(R"([
    {"type": "BoolVariable", "name": "$Flag", "defaultValue": true, "value": false, "description": "note"},
    {"type": "GameStateVariable", "name": "$State", "value": "Pause"},
    {"type": "Vector3Variable", "name": "$Vec", "value": [1, 2, 3]},
    {"type": "ButtonVariable", "name": "$Btn", "buttonKeyboardName": 32, "buttonJoystickName": 7}
  ])");
  loadAssets(engine, p.text);
  auto& db = engine.system<AssetDatabase>();
  EXPECT_TRUE(db.get<BoolVariable>(p.prefix + "Flag")->defaultValue);
  EXPECT_EQ(db.get<GameStateVariable>(p.prefix + "State")->value, GameState::Pause);
  EXPECT_EQ(db.get<Vector3Variable>(p.prefix + "Vec")->value, (Vec3{1, 2, 3}));
  // True selects the joystick code and false the keyboard code.
  EXPECT_EQ(db.get<ButtonVariable>(p.prefix + "Btn")->GetButton(true), 7);
  EXPECT_EQ(db.get<ButtonVariable>(p.prefix + "Btn")->GetButton(false), 32);
}

// A design-time change list in asset data reaches another asset with the new value.
TEST(SharedValues, BoundChangeListInAssetData) {
  Engine engine;
  auto p = prefixed(R"([
    {"type": "BoolVariable", "name": "$Mirror"},
    {"type": "BoolVariable", "name": "$Source",
     "OnValueChanged": [{"target": "@$Mirror", "method": "SetValue", "dynamic": true}]},
    {"type": "StringVariable", "name": "$Scene",
     "OnValueChanged": [{"target": "@$Source", "method": "Inverse"}]}
  ])");
  loadAssets(engine, p.text);
  auto& db = engine.system<AssetDatabase>();
  auto* src = db.get<BoolVariable>(p.prefix + "Source");
  auto* mirror = db.get<BoolVariable>(p.prefix + "Mirror");
  // The list on Source is dynamic, so it passes the new value true on to SetValue of Mirror.
  src->SetValue(true);
  EXPECT_TRUE(mirror->value);
  // The write to Scene fires its own list, which calls Inverse on Source and turns true into
  // false.
  db.get<StringVariable>(p.prefix + "Scene")->SetValue("Arena");
  EXPECT_FALSE(src->value);   // inverted silently...
  EXPECT_TRUE(mirror->value);  // ...so the mirror did not hear of it
}

TEST(SharedValues, SettersWriteWhenCreatedOrEnabled) {
  Engine engine;
  // The starting values differ from what the setters write (true against false, 9 against 3.5), so
  // an idle setter would be noticed.
  auto p = prefixed(R"([
    {"type": "BoolVariable", "name": "$Ready", "value": true},
    {"type": "FloatVariable", "name": "$Stamina", "value": 9},
    {"type": "EntityVariable", "name": "$Player"}
  ])");
  loadAssets(engine, p.text);
  auto& db = engine.system<AssetDatabase>();
  auto* ready = db.get<BoolVariable>(p.prefix + "Ready");
  auto* stamina = db.get<FloatVariable>(p.prefix + "Stamina");
  auto* player = db.get<EntityVariable>(p.prefix + "Player");
  int readyWrites = 0, staminaWrites = 0;
  // The callbacks are attached before the scene is built, because the setters already write during
  // the build.
  auto s1 = ready->OnValueChangedCallbacks.add([&](bool) { ++readyWrites; });
  auto s2 = stamina->OnValueChangedCallbacks.add([&] { ++staminaWrites; });

  Scene& scene = engine.createScene("Setters");
  auto errors = buildScene(engine, scene, p.apply(R"({"entities": [
    {"name": "Hero", "components": [
      {"type": "BoolVariableSetter", "variable": "@$Ready", "setValue": false},
      {"type": "FloatVariableSetter", "variable": "@$Stamina", "value": 3.5},
      {"type": "EntityVariableSetter", "entityVariable": "@$Player"}]}
  ]})"));
  ASSERT_TRUE(errors.empty()) << errors.front();
  Entity* hero = scene.find("Hero");
  // No frame has run yet: the setters did their work inside buildScene.
  EXPECT_FALSE(ready->value);
  EXPECT_FLOAT_EQ(stamina->value, 3.5f);
  EXPECT_EQ(player->get(), hero);
  EXPECT_EQ(player->toString(), "Hero");

  // The bool setter writes on every enable; the float setter only once, when created.
  ready->value = true;
  hero->setActive(false);
  hero->setActive(true);
  EXPECT_FALSE(ready->value);
  // One write came from the build and one from enabling the entity again; the direct assignment
  // above is not counted.
  EXPECT_EQ(readyWrites, 2);
  EXPECT_EQ(staminaWrites, 1);

  // The entity reference is weak: once the entity is gone it reads as none.
  hero->destroy();
  engine.runFrame(1 / 60.f);
  EXPECT_EQ(player->get(), nullptr);
}

// Each typed list hands its own argument to dynamic entries; empty lists are no-ops.
TEST(TypedLists, DynamicEntriesReceiveTheEventArgument) {
  Engine engine;
  auto p = prefixed(R"([{"type": "IntVariable", "name": "$I"}, {"type": "FloatVariable", "name": "$F"},
                        {"type": "StringVariable", "name": "$S"}, {"type": "BoolVariable", "name": "$B"},
                        {"type": "Vector3Variable", "name": "$V"}])");
  loadAssets(engine, p.text);
  std::vector<std::string> errors;
  LoadContext ctx;
  ctx.file = "typed.json";
  // Binding problems are collected in this list and checked once after all the lists are bound.
  ctx.errors = &errors;
  // Fills a list from the same kind of JSON that asset data uses, with one dynamic SetValue call.
  // The parameter is a reference, so the reference is removed from its type to pick the matching
  // codec.
  auto bind = [&](auto& list, const std::string& target) {
    json calls = json::array({json{{"target", "@" + p.name(target)}, {"method", "SetValue"}, {"dynamic", true}}});
    FieldCodec<std::remove_reference_t<decltype(list)>>::read(list, calls, ctx, "/list");
  };
  IntEvent ints;
  FloatEvent floats;
  StringEvent texts;
  ObjectEvent objects;
  Vector3Event vectors;
  bind(ints, "I");
  bind(floats, "F");
  bind(texts, "S");
  bind(objects, "B");
  bind(vectors, "V");
  ASSERT_TRUE(errors.empty()) << errors.front();
  ints.invoke(7);
  floats.invoke(2.5f);
  texts.invoke(std::string("Arena"));
  // The bool travels inside a std::any and must be unpacked before it reaches SetValue, which
  // takes a bool.
  objects.invoke(std::any(true));
  vectors.invoke(Vec3{1, 2, 3});
  auto& db = engine.system<AssetDatabase>();
  EXPECT_EQ(db.get<IntVariable>(p.name("I"))->value, 7);
  EXPECT_FLOAT_EQ(db.get<FloatVariable>(p.name("F"))->value, 2.5f);
  EXPECT_EQ(db.get<StringVariable>(p.name("S"))->value, "Arena");
  EXPECT_TRUE(db.get<BoolVariable>(p.name("B"))->value);
  EXPECT_EQ(db.get<Vector3Variable>(p.name("V"))->value, (Vec3{1, 2, 3}));

  // Nothing is bound to these lists, so there is no result to compare; the test only needs each
  // invoke to return normally, even with a null entity.
  FourFloatEvent four;
  QuaternionEvent quats;
  eStateEvent states;
  EntityEvent entities;
  StringVariableEvent variables;
  four.invoke(FourFloat{1, 2, 3, 4});
  quats.invoke(Quat{});
  states.invoke(eSMState::Diving);
  entities.invoke(nullptr);
  variables.invoke(db.get<StringVariable>(p.name("S")));
}

}  // namespace
}  // namespace dl::test
