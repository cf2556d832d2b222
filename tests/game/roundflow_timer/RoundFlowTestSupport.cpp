/*
 * Builds and steps the scene that the round-flow tests run in. Asset and entity JSON passes
 * through names.apply before it is loaded, so a test's "$" names and its later look-ups resolve to
 * the same prefixed names. makeWorlds loads the world assets and puts the selector in the scene
 * through build, and frames then moves the engine on by fixed steps. Tests call SetUp first, then
 * makeWorlds or build, and only then step frames.
 */
#include "tests/game/roundflow_timer/RoundFlowTestSupport.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"

namespace dl::test {

void RoundFlowFixture::SetUp() {
  engine.addModule<TweenModule>();
  probeLog().clear();
  names = prefixed("");
}

void RoundFlowFixture::TearDown() {
  engine.setTimeScale(1);
  probeLog().clear();
}

void RoundFlowFixture::makeWorlds(int selectedId) {
  loadAssets(engine, names.apply(R"([
    {"type": "StringVariable", "name": "$SceneA", "value": "$RoundA"},
    {"type": "StringVariable", "name": "$SceneB", "value": "$RoundB"},
    {"type": "PlayerPrefIntVariable", "name": "$Unlocked1", "ID": "$Unlocked1", "defaultValue": 1},
    {"type": "PlayerPrefIntVariable", "name": "$Unlocked2", "ID": "$Unlocked2", "defaultValue": 0},
    {"type": "PlayerPrefIntVariable", "name": "$High1", "ID": "$High1", "defaultValue": 100},
    {"type": "PlayerPrefIntVariable", "name": "$Finished1", "ID": "$Finished1", "defaultValue": 0},
    {"type": "PlayerPrefIntVariable", "name": "$Selected", "ID": "$Selected", "defaultValue": 1},
    {"type": "PlayerPrefIntVariable", "name": "$LastSelected", "ID": "$LastSelected", "defaultValue": 0},
    {"type": "CreatureInformation", "name": "$World2", "ID": 2, "isUnlocked": "@$Unlocked2",
     "sceneName": "@$SceneB", "roundLength": 30},
    {"type": "CreatureInformation", "name": "$NoClock", "ID": 3, "hasLevelTimer": false, "roundLength": 45},
    {"type": "CreatureInformation", "name": "$World1", "ID": 1, "isUnlocked": "@$Unlocked1",
     "afterCreature": "@$World2", "highScore": "@$High1", "hasFinishedLevel": "@$Finished1",
     "sceneName": "@$SceneA", "roundLength": 60},
    {"type": "CreatureHolder", "name": "$Holder", "creatures": ["@$World1", "@$World2", "@$NoClock"]}])"));
  // Selects the world before the selector entity exists, so the selector is built with the
  // requested id already in place.
  asset<PlayerPrefIntVariable>("$Selected")->SetValue(selectedId);
  build(R"({"entities": [{"name": "Selector", "components": [
    {"type": "CreatureSelectorHandler", "creatureHolder": "@$Holder", "selectedCreatureID": "@$Selected"}]}]})");
}

void RoundFlowFixture::build(const std::string& sceneJson) {
  // Remembers the roots already there, because build may run several times on one scene: the
  // selector comes from one call and a clock from the next. Only roots missing from this list are
  // placed, so earlier entities are not placed twice.
  auto before = scene.roots();
  std::vector<std::string> errors;
  Engine::current().system<SceneLoader>().buildFromText("roundflow_test.json", names.apply(sceneJson), scene, &errors);
  // A failed ASSERT returns from build only; the calling test goes on, with nothing from this JSON
  // placed.
  ASSERT_TRUE(errors.empty()) << errors.front();
  for (Entity* root : scene.roots())
    if (std::find(before.begin(), before.end(), root) == before.end()) engine.place(*root);
}

void RoundFlowFixture::frames(int n) {
  for (int i = 0; i < n; ++i) engine.runFrame(kDt);
}

std::vector<std::string> RoundFlowFixture::takeLog() {
  auto l = probeLog();
  probeLog().clear();
  return l;
}

}  // namespace dl::test
