// The sandbox ad network of an engine: answers on later frames, never inside the call; loading needs an
// initialised client, and failures injected by tests come back as failures; a shown ad stays on screen
// until closed, finished only once its countdown is over; a reset drops answers still on their way.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AdsService.h"

namespace dl::test {
namespace {

// Runs the sandbox ad network of a fresh engine by stepping frames of 1/60 s, since its answers
// arrive only as frames pass. The helpers send a request, run one second of frames and return the
// answer, or an empty optional if none came. A test initialises, loads, shows and closes in that
// order, or leaves out or fails a step to see how the error comes back.
struct Network {
  Engine engine;
  SandboxRewardedAds& ads = sandboxRewardedAds(engine);
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(1.0f / 60);
  }
  std::optional<std::pair<bool, std::string>> init() {
    std::optional<std::pair<bool, std::string>> r;
    // The callback writes to a local variable, so the answer has to come within the frames run
    // before this returns.
    ads.initialize([&](bool ok, const std::string& e) { r = {ok, e}; });
    frames(60);
    return r;
  }
  std::optional<std::pair<bool, std::string>> load() {
    std::optional<std::pair<bool, std::string>> r;
    ads.load([&](bool ok, const std::string& e) { r = {ok, e}; });
    frames(60);
    return r;
  }
};

TEST(SandboxAds, AnswersComeOnLaterFrames) {
  Network n;
  bool initialized = false;
  n.ads.initialize([&](bool, const std::string&) { initialized = true; });
  EXPECT_FALSE(initialized);
  n.frames(1);
  EXPECT_FALSE(initialized) << "the network takes its time";
  n.frames(60);
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(n.ads.isInitialized());
  int answers = 0;
  // Adding the flag counts successful answers only, so a total of 2 means that both callers heard
  // back and both loads worked.
  n.ads.load([&](bool ok, const std::string&) { answers += ok; });
  n.ads.load([&](bool ok, const std::string&) { answers += ok; });  // one request, both hear it
  EXPECT_EQ(answers, 0);
  n.frames(60);
  EXPECT_EQ(answers, 2);
  EXPECT_TRUE(n.ads.isReady());
}

TEST(SandboxAds, FailuresAreFailures) {
  struct Case {
    const char* what;
    bool failInit, notInit, noFill, failLoad;
  } cases[] = {
      {"initialisation fails", true, false, false, false},
      {"load before initialisation", false, true, false, false},
      {"no fill", false, false, true, false},
      {"a network error", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network n;
    // An injected failure has to be set before the request it is meant for.
    if (c.failInit) n.ads.failNextInitialize("The network could not be reached");
    if (!c.notInit) {
      auto r = n.init();
      ASSERT_TRUE(r);
      EXPECT_EQ(r->first, !c.failInit);
    }
    n.ads.failAllLoads(c.noFill);
    if (c.failLoad) n.ads.failNextLoad("Timed out");
    // The first two cases inject no load failure: the load is refused because the client never
    // became initialised.
    auto r = n.load();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->first);
    EXPECT_FALSE(r->second.empty());
    EXPECT_FALSE(n.ads.isReady());
  }
}

TEST(SandboxAds, AnAdStaysOnScreenUntilClosedAndFinishesOnlyAfterItsCountdown) {
  struct Case {
    const char* what;
    double watched;  // seconds before the close
    std::optional<AdResult> result;
  } cases[] = {
      {"closed at once", 0.1, AdResult::Skipped},
      {"closed a moment too early", 1.8, AdResult::Skipped},
      {"watched to the end", 2.1, AdResult::Finished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network n;
    n.ads.adLength = 2;
    n.init();
    n.load();
    std::optional<AdResult> result;
    n.ads.show([&](AdResult r) { result = r; });
    ASSERT_TRUE(n.ads.showing());
    EXPECT_FALSE(n.ads.isReady()) << "an ad is shown once";
    // The ad runs for 2 s, or 120 frames. 1.8 s gives 108 frames, short of the end, and 2.1 s
    // gives 126, just past it.
    n.frames(static_cast<int>(c.watched * 60));
    EXPECT_FALSE(result) << "no answer while it is on screen";
    // The reward is decided by the countdown while the ad is still up; closing only reports it.
    EXPECT_EQ(n.ads.showing()->rewardEarned(), c.result == AdResult::Finished);
    n.ads.close();
    EXPECT_FALSE(n.ads.showing());
    EXPECT_FALSE(result);
    n.frames(1);
    EXPECT_EQ(result, c.result);
  }
}

TEST(SandboxAds, ShowingWithoutAReadyAdOrWithAnInjectedFailureFails) {
  Network n;
  n.init();
  std::optional<AdResult> result;
  n.ads.show([&](AdResult r) { result = r; });
  n.frames(1);
  EXPECT_EQ(result, AdResult::Failed);
  n.load();
  n.ads.failNextShow("The ad could not be displayed");
  // Cleared so that the Failed left from the first show cannot pass for the answer to the second.
  result.reset();
  n.ads.show([&](AdResult r) { result = r; });
  EXPECT_FALSE(n.ads.showing());
  n.frames(1);
  EXPECT_EQ(result, AdResult::Failed);
  EXPECT_EQ(n.ads.lastShowError(), "The ad could not be displayed");
}

TEST(SandboxAds, AResetDropsAnswersOnTheirWay) {
  Network n;
  bool answered = false;
  n.ads.initialize([&](bool, const std::string&) { answered = true; });
  n.ads.reset();
  // Twice the frames that are enough for an answer elsewhere, so silence means it was dropped and
  // is not merely late.
  n.frames(120);
  EXPECT_FALSE(answered);
  EXPECT_FALSE(n.ads.isInitialized());
}

}  // namespace
}  // namespace dl::test
