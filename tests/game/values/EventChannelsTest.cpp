// Event channels: the order of a call, changes made during a call, code callbacks, and listeners
// that are gone.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "game/HelperScripts/EventSystem/EventComponents.h"
#include "game/HelperScripts/EventSystem/EventListener.h"
#include "tests/game/values/ValuesTestSupport.h"

namespace dl::test {
namespace {

class EventChannels : public ::testing::Test {
 protected:
  void SetUp() override { probeLog().clear(); }
  // A channel asset and a scene whose listeners are bound to it in data.
  void build(const std::string& sceneText) {
    names = prefixed(R"([{"type": "EventScriptable", "name": "$Channel"},
                         {"type": "EventObjectScriptable", "name": "$Objects"}])");
    loadAssets(engine, names.text);
    channel = engine.system<AssetDatabase>().get<EventScriptable>(names.name("Channel"));
    objects = engine.system<AssetDatabase>().get<EventObjectScriptable>(names.name("Objects"));
    auto errors = buildScene(engine, scene, names.apply(sceneText));
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  std::vector<std::string> takeLog() { auto l = probeLog(); probeLog().clear(); return l; }

  Engine engine;
  Scene& scene = engine.createScene("Channels");
  Prefixed names;
  EventScriptable* channel = nullptr;
  EventObjectScriptable* objects = nullptr;
};

using Log = std::vector<std::string>;

// A listener entity "name" bound to the channel; its reaction notes its label, then runs `extra`
// (more calls on its probe, whose `target` is `target`).
std::string listener(const std::string& name, const std::string& extra = "", bool active = true,
                     const std::string& target = "") {
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [
      {"type": "ValuesTestProbe", "label": ")" + name + R"(", "target": )" +
         (target.empty() ? std::string("null") : "\"" + target + "\"") + R"(},
      {"type": "EventListener", "eventScriptable": "@$Channel", "action": [
         {"target": ")" + name + R"(:ValuesTestProbe", "method": "Note"})" + extra + "]}]}";
}

TEST_F(EventChannels, EmptyChannelReturnsAtOnce) {
  build(R"({"entities": []})");
  channel->Call();
  objects->CallEventNull();
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(EventChannels, ListenersInEnableOrderThenCodeCallbacks) {
  // A's reaction activates E: E joins the list during the call and is heard in that same call.
  build(R"({"entities": [)" +
        listener("A", R"(, {"target": "A:ValuesTestProbe", "method": "ActivateTarget"})", true, "E") + "," + listener("B") + "," +
        listener("E", "", false) + "]}");
  Subscription late;
  auto c = channel->AddListener([&] {
    probeLog().push_back("C");
    // Added during a call: heard from the next call on.
    if (!late.active()) late = channel->AddListener([] { probeLog().push_back("D"); });
  });
  channel->Call();
  EXPECT_EQ(takeLog(), (Log{"A", "B", "E", "C"}));
  channel->CallEvent();
  EXPECT_EQ(takeLog(), (Log{"A", "B", "E", "C", "D"}));
}

TEST_F(EventChannels, ListenerDisabledDuringACallLeavesAtOnce) {
  // A deactivates itself: B moves into A's place and is passed over in this call only.
  build(R"({"entities": [)" + listener("A", R"(, {"target": "A:ValuesTestProbe", "method": "DeactivateSelf"})") + "," +
        listener("B") + "," + listener("C") + "]}");
  channel->Call();
  EXPECT_EQ(takeLog(), (Log{"A", "C"}));
  channel->Call();
  EXPECT_EQ(takeLog(), (Log{"B", "C"}));
  EXPECT_EQ(channel->callbacks.size(), 2u);
}

TEST_F(EventChannels, SameCodeCallbackTwiceRemovedOnceStaysOnce) {
  build(R"({"entities": []})");
  int calls = 0;
  int owner = 0;
  auto first = channel->AddListener([&] { ++calls; }, &owner, 1);
  auto second = channel->AddListener([&] { ++calls; }, &owner, 1);
  EXPECT_TRUE(channel->RemoveListener(&owner, 1));
  EXPECT_FALSE(channel->RemoveListener(&owner, 2));  // never registered: ignored
  channel->Call();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(channel->RemoveListener(&owner, 1));
  channel->Call();
  EXPECT_EQ(calls, 1);
}

TEST_F(EventChannels, CodeCallbackRemovedDuringACallIsStillHeardInIt) {
  build(R"({"entities": []})");
  Log heard;
  int owner = 0;
  auto a = channel->AddListener([&] { heard.push_back("a"); channel->RemoveListener(&owner, 2); }, &owner, 1);
  auto b = channel->AddListener([&] { heard.push_back("b"); }, &owner, 2);
  channel->Call();
  channel->Call();
  EXPECT_EQ(heard, (Log{"a", "b", "a"}));
}

TEST_F(EventChannels, ObjectChannelPassesThePayloadToListenersAndCode) {
  build(R"({"entities": [{"name": "L", "components": [
      {"type": "ValuesTestProbe", "label": "L"},
      {"type": "EventObjectListener", "eventScriptable": "@$Objects", "action": [
         {"target": "L:ValuesTestProbe", "method": "NoteAny", "dynamic": true},
         {"target": "L:ValuesTestProbe", "method": "NoteBool", "dynamic": true}]}]}]})");
  Log code;
  auto c = objects->AddListener([&](const std::any& o) { code.push_back(o.has_value() ? "value" : "null"); });
  objects->Call(std::any(true));
  objects->Call(std::any(3));
  objects->CallEventNull();
  // NoteBool hears only payloads it can read as a bool; the others are skipped (and logged).
  EXPECT_EQ(takeLog(), (Log{"L:other", "L:true", "L:int", "L:null"}));
  EXPECT_EQ(code, (Log{"value", "value", "null"}));

  objects->RemoveAllListeners();
  objects->Call(std::any(1));
  EXPECT_TRUE(takeLog().empty());
  EXPECT_EQ(code.size(), 4u);  // code callbacks stay
}

TEST_F(EventChannels, ListenersThatAreGoneAreNeverCalled) {
  build(R"({"entities": [{"name": "L", "components": [
      {"type": "ValuesTestProbe", "label": "L"},
      {"type": "EventObjectListener", "eventScriptable": "@$Objects", "action": [
         {"target": "L:ValuesTestProbe", "method": "Note"}]}]},
    {"name": "M", "components": [
      {"type": "ValuesTestProbe", "label": "M"},
      {"type": "EventListener", "eventScriptable": "@$Channel", "action": [
         {"target": "M:ValuesTestProbe", "method": "Note"}]}]}]})");
  ASSERT_EQ(objects->callbacks.size(), 1u);
  // Destroyed but not yet swept: the object channel passes over it already.
  scene.find("L")->destroy();
  objects->Call(std::any{});
  EXPECT_TRUE(takeLog().empty());
  scene.find("M")->destroy();
  engine.runFrame(1 / 60.f);  // the safe point disables (leaves the channel) and frees them
  EXPECT_TRUE(objects->callbacks.empty());
  EXPECT_TRUE(channel->callbacks.empty());

  // A code callback guarded by its owner's lifetime is skipped once the owner is freed, even if the
  // owner forgot to release its token.
  Entity* owner = scene.createEntity("Owner");
  auto* probe = owner->addComponent<ValuesTestProbe>();
  engine.place(*owner);
  int calls = 0;
  auto forgotten = channel->AddListener([&] { ++calls; }, probe, 0, probe->lifetime());
  owner->destroy();
  engine.runFrame(1 / 60.f);
  channel->Call();
  EXPECT_EQ(calls, 0);
}

TEST_F(EventChannels, OnLoadCallEventCallsOnEveryEnable) {
  build(R"({"entities": [)" + listener("A") + R"(,
    {"name": "Loader", "components": [{"type": "OnLoadCallEvent", "eventScriptable": "@$Channel"}]}]})");
  EXPECT_EQ(takeLog(), (Log{"A"}));
  scene.find("Loader")->setActive(false);
  scene.find("Loader")->setActive(true);
  EXPECT_EQ(takeLog(), (Log{"A"}));
}

TEST_F(EventChannels, AfterTimeEventFiresOnceOnTheFirstNonZeroStep) {
  build(R"({"entities": [{"name": "T", "components": [
      {"type": "ValuesTestProbe", "label": "T"},
      {"type": "AfterTimeEvent", "time": 0, "OnTimerDone": [{"target": "T:ValuesTestProbe", "method": "Note"}]}]}]})");
  auto* timer = scene.find("T")->getComponent<AfterTimeEvent>();
  engine.setTimeScale(0);  // paused: the scaled step is 0
  for (int i = 0; i < 3; ++i) engine.runFrame(1 / 60.f);
  EXPECT_TRUE(takeLog().empty());
  EXPECT_FALSE(timer->hasTimedOut);
  engine.setTimeScale(1);
  engine.runFrame(1 / 60.f);
  EXPECT_EQ(takeLog(), (Log{"T"}));
  EXPECT_TRUE(timer->hasTimedOut);

  timer->LauchEvent();  // fires again by hand...
  EXPECT_EQ(takeLog(), (Log{"T"}));
  for (int i = 0; i < 3; ++i) engine.runFrame(1 / 60.f);
  EXPECT_TRUE(takeLog().empty());  // ...but the frame timer does not

  timer->setEnabled(false);  // re-arms when enabled again
  timer->setEnabled(true);
  engine.runFrame(1 / 60.f);
  EXPECT_EQ(takeLog(), (Log{"T"}));
}

}  // namespace
}  // namespace dl::test
