// Build environment and debug options: what a release, staging and development build may reach, the
// beta-tester re-fetch (subscribed once), the debug panel's operations and the version label.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "game/Debug/DebugOptions.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"
#include "tests/game/configuration/ConfigFixture.h"

namespace dl::test {
namespace {

// Boots a small game for a chosen build name and checks what the debug components do in it. `boot`
// writes the offline configuration, builds the engine, attaches the fixture's preferences and a
// headless render module, derives the three build flags from the name and loads the sources. Tests
// then create entities, hand raw pointers to fixture-owned variables to their components, and
// place them last, so that the fields are set by the time a component starts. Results are read
// from the variables, the preferences, the labels and the overlay's panel count. The version label
// test needs no flags or sources and calls `build` directly.
class DebugOptions : public ConfigFixture {
 protected:
  // The configuration entity (offline copy loaded) plus a render module for the developer overlay.
  void boot(const char* build) {
    // This single entry supplies the name that the beta-tester test later expects in its label,
    // "Env: Offline".
    writeConfig({"EnviromentName,string,Offline"});
    build_ = build;
    // The qualification is needed: the parameter `build` hides the inherited method of the same
    // name.
    ConfigFixture::build();
    setPrefs(*engine_, &prefs_);
    RenderSettings rs;
    rs.headless = true;
    render_ = &engine_->addModule<RenderModule>();
    // ASSERT_TRUE returns from the function it stands in, so boot has to stay void.
    ASSERT_TRUE(render_->init(rs));
    // build_ is a std::string, so these compare text, not pointers. At most one flag becomes true,
    // and a name other than these three leaves all of them false.
    isDev_->value = build_ == "dev";
    isStaging_->value = build_ == "staging";
    isRelease_->value = build_ == "release";
    loadSources();
  }
  // The entity is returned unplaced, so the caller can fill in fields before calling place.
  template <class C> C* add(const char* name) {
    Entity* e = scene_->createEntity(name);
    return e->addComponent<C>();
  }
  DebugOptionsController* options() {
    auto* d = add<DebugOptionsController>("Debug");
    d->isDev = isDev_.get();
    d->isStaging = isStaging_.get();
    d->isRelease = isRelease_.get();
    return d;
  }

  MemoryPrefs prefs_;
  std::string build_;
  // Set again by each boot; it points into the current engine and is stale once engine_ has been
  // reset.
  RenderModule* render_ = nullptr;
  std::shared_ptr<BoolVariable> isStaging_ = std::make_shared<BoolVariable>();
  std::shared_ptr<BoolVariable> isRelease_ = std::make_shared<BoolVariable>();
};

TEST_F(DebugOptions, OnlyDevelopmentAndStagingBuildsReachTheLogViewerAndThePanel) {
  struct Case {
    const char* build;
    bool logViewer, panel, stagingLabel;
  };
  for (Case c : {Case{"release", false, false, false}, Case{"staging", false, true, true}, Case{"dev", true, true, false}}) {
    boot(c.build);
    // The panels are counted as a difference from this baseline: dev adds two (viewer and
    // options), staging one, release none.
    size_t before = render_->debugOverlay().panelCount();
    Entity* viewer = scene_->createEntity("LogViewer");
    viewer->addComponent<ReporterActiveHandler>()->isDev = isDev_.get();
    viewer->addComponent<LogViewer>();
    Entity* label = scene_->createEntity("EnvLabel");
    // Starts inactive, so an active label afterwards can only come from the staging setup.
    label->setActive(false);
    auto* staging = add<StagingMainMenuSetup>("Menu");
    staging->isStaging = isStaging_.get();
    staging->thingsToTurnOn.emplace_back(label);
    DebugOptionsController* d = options();
    for (Entity* e : {viewer, &staging->entity(), &d->entity(), label}) engine_->place(*e);
    // The viewer may be destroyed during the frame, which would leave the raw pointer dangling;
    // the handle gives null instead.
    Handle<Entity> viewerAlive(viewer);
    frame();
    EXPECT_EQ(viewerAlive.get() != nullptr, c.logViewer) << c.build;
    EXPECT_EQ(render_->debugOverlay().panelCount() - before, size_t(c.logViewer) + size_t(c.panel)) << c.build;
    EXPECT_EQ(label->activeSelf(), c.stagingLabel) << c.build;
    // Ends this build's engine before the next pass boots another; the entity and component
    // pointers above die with it.
    engine_.reset();
  }
}

TEST_F(DebugOptions, BetaTesterRefetchesOnEveryToggleButListensOnce) {
  boot("dev");
  auto toggle = std::make_shared<PlayerPrefIntVariable>();
  toggle->ID = "isBetaTester";
  Entity* e = scene_->createEntity("Beta");
  auto* label = e->addComponent<Label>();
  auto* beta = e->addComponent<BetaTester>();
  beta->isBetaTester = toggle.get();
  beta->enviromentText.reset(label);
  engine_->place(*e);
  for (int v : {1, 0, 1}) toggle->SetValue(v);
  frameUntil([&] { return offline_->hasLoadedConfig; }, 20);
  EXPECT_TRUE(beta->listening());
  EXPECT_EQ(label->text, "Env: Offline");
  // One listener however often it was toggled: one more arrival, one more call.
  int calls = 0;
  auto sub = facade_->OnFetchedInfo.add([&] { ++calls; });
  facade_->OnFetchedInfo.invoke();
  EXPECT_EQ(calls, 1);
  // The event is raised once more after the entity is destroyed and a frame has run. A
  // subscription that outlived the component would call into it here.
  e->destroy();
  frame();
  facade_->OnFetchedInfo.invoke();  // no listener left behind
}

TEST_F(DebugOptions, ThePanelsOperations) {
  boot("dev");
  auto rank = std::make_shared<PlayerPrefIntVariable>();
  rank->ID = "currentRank";
  auto exp = std::make_shared<PlayerPrefFloatVariable>();
  exp->ID = "totalExp";
  auto points = std::make_shared<PlayerPrefIntVariable>();
  points->ID = "availablePoints";
  // The panel and the profile hold raw pointers to these locals, so they must stay in scope for
  // every call on d below.
  PlayerInformationScriptable profile;
  profile.currentRank = rank.get();
  profile.totalExp = exp.get();
  profile.availablePoints = points.get();
  auto unlock = std::make_shared<PlayerPrefBoolVariable>();
  unlock->ID = "unlockAllLevels";
  auto* d = options();
  d->playerInfo = &profile;
  d->unlockAllLevels = unlock.get();
  engine_->place(d->entity());

  d->UnlockAllLevels();
  EXPECT_TRUE(unlock->LatestValue());
  d->Get1000XP();  // rank 0 needs nothing: rank 1 for free, then 500 for rank 2
  EXPECT_EQ(profile.StoredRank(), 2);
  // Ranks are paid for out of the total: 1000 - 0 - 500 leaves 500. Two ranks gained also give the
  // two points checked next.
  EXPECT_FLOAT_EQ(profile.StoredTotalExp(), 500);
  EXPECT_EQ(profile.StoredAvailablePoints(), 2);
  d->ClearData();
  EXPECT_FALSE(prefs_.hasKey("currentRank"));
  // The value was set to true above, so false here shows that clearing reaches this variable as
  // well as the stored rank.
  EXPECT_FALSE(unlock->LatestValue());

  d->SwitchEnvironment("staging");
  EXPECT_TRUE(isStaging_->value);
  EXPECT_FALSE(isDev_->value);
  // Checked without running a frame, because the fetch started by the switch ends on a later one.
  EXPECT_TRUE(remote_->isFetching);
}

TEST_F(DebugOptions, TheOverlayDrawsThePanels) {
  boot("dev");
  Entity* viewer = scene_->createEntity("LogViewer");
  viewer->addComponent<LogViewer>();
  engine_->place(*viewer);
  auto* d = options();
  engine_->place(d->entity());
  log::info("a line for the viewer");
  // The module was initialised headless, so drawing has to be switched on before the overlay can
  // be captured.
  render_->setDrawHeadless(true);
  render_->debugOverlay().setVisible(true);
  // With DL_DEBUG_SHOT set, the image goes to that path; otherwise it lands in the fixture's own
  // directory.
  const char* keep = std::getenv("DL_DEBUG_SHOT");
  std::filesystem::path png = keep ? keep : (dir_ / "overlay.png").string();
  render_->requestScreenshot(png.string());
  frame();
  frame();
  EXPECT_GE(render_->debugOverlay().framesDrawn(), 1);
  EXPECT_GT(viewer->getComponent<LogViewer>()->lines(), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(png));
}

TEST_F(DebugOptions, OneLogViewerForTheWholeRun) {
  boot("dev");
  size_t before = render_->debugOverlay().panelCount();
  Entity* a = scene_->createEntity("LogViewer");
  a->addComponent<LogViewer>();
  engine_->place(*a);
  Entity* b = scene_->createEntity("LogViewer");  // the menu's copy, met again
  b->addComponent<LogViewer>();
  engine_->place(*b);
  frame();
  // Two viewers were placed, yet the overlay gains one panel and one component is left after the
  // frame.
  EXPECT_EQ(render_->debugOverlay().panelCount() - before, 1u);
  EXPECT_EQ(engine_->findComponents<LogViewer>(true).size(), 1u);
}

TEST_F(DebugOptions, TheVersionLabel) {
  // The text ends in a newline, which must not reach the label; a "V" is put in front. No frame is
  // run, so the text has to be set during placement.
  writeResource("Version", "1.2.3\n");
  build();
  Entity* e = scene_->createEntity("Version");
  auto* label = e->addComponent<Label>();
  e->addComponent<VersionNumberText>();
  engine_->place(*e);
  EXPECT_EQ(label->text, "V1.2.3");
}

}  // namespace
}  // namespace dl::test
