/*
 * Simulates a rewarded-ad network in memory, as a small state machine: initialize, then load, then
 * show, then close. Answers go through later(), so callbacks run from an engine routine on a later
 * frame. Callers who ask while an attempt is running are queued and share its answer. A generation
 * counter, raised by reset(), cuts off answers posted before it.
 */
#include "engine/services/AdsService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace dl {

const char* adResultName(AdResult r) {
  switch (r) {
    case AdResult::Failed: return "Failed";
    case AdResult::Skipped: return "Skipped";
    case AdResult::Finished: return "Finished";
  }
  return "Unknown";
}

namespace {
// Both parameters are taken by value, so they live in the coroutine's frame while it is suspended.
// A delay of zero still waits for the next frame, which keeps the answer out of the caller's
// stack.
Routine answerAfter(double seconds, std::function<void()> answer) {
  if (seconds > 0) co_await WaitRealSeconds{static_cast<float>(seconds)};
  else co_await NextFrame{};
  answer();
}

struct Creative {
  const char* advertiser;
  const char* headline;
  const char* colour;
};
// The sandbox network's inventory (ads are shown as the advertiser wrote them).
constexpr Creative kCreatives[] = {
    {"Orbit Bakery", "Fresh loops, baked at zero gravity", "#ff7a3d"},
    {"Pixel Park", "A whole theme park in one byte", "#3dd6ff"},
    {"Neon Noodles", "Slurp at the speed of light", "#c83dff"},
};
}  // namespace

double SandboxRewardedAds::now() const { return engine_.time().unscaledTime; }

void SandboxRewardedAds::later(double seconds, std::function<void()> answer) {
  // Answers ride on an engine-owned routine: a later frame of the main thread, never inside the call.
  const unsigned gen = generation_;
  // The generation is compared when the answer runs: one posted at generation 0 finds 1 after a
  // reset() and is dropped without a word to its caller.
  engine_.routines().start(answerAfter(seconds, [this, gen, answer = std::move(answer)] {
                             if (gen == generation_) answer();
                           }),
                           nullptr);
}

void SandboxRewardedAds::initialize(Done done) {
  if (initialized_) {
    later(0, [done = std::move(done)] { if (done) done(true, {}); });
    return;
  }
  initWaiters_.push_back(std::move(done));
  if (initializing_) return;
  initializing_ = true;
  std::optional<std::string> fail = std::move(failInit_);
  // Moving from an optional leaves it engaged, so it must be reset or the next attempt would fail
  // too.
  failInit_.reset();
  later(answerDelay, [this, fail] {
    initializing_ = false;
    initialized_ = !fail;
    // The list is emptied before any callback runs, so a callback that calls back into the client
    // cannot change the vector being walked.
    auto waiters = std::move(initWaiters_);
    initWaiters_.clear();
    for (auto& w : waiters)
      if (w) w(!fail, fail ? *fail : std::string());
  });
}

void SandboxRewardedAds::load(Done done) {
  if (!initialized_) {
    later(0, [done = std::move(done)] { if (done) done(false, "The ads client is not initialized"); });
    return;
  }
  if (ready_) {
    later(0, [done = std::move(done)] { if (done) done(true, {}); });
    return;
  }
  loadWaiters_.push_back(std::move(done));
  if (loading_) return;  // one request to the network; every caller hears its answer
  loading_ = true;
  std::optional<std::string> fail = std::move(failLoad_);
  failLoad_.reset();
  if (!fail && noFill_) fail = "No fill: the network has no ad for this placement";
  later(answerDelay, [this, fail] {
    loading_ = false;
    ready_ = !fail;
    auto waiters = std::move(loadWaiters_);
    loadWaiters_.clear();
    for (auto& w : waiters)
      if (w) w(!fail, fail ? *fail : std::string());
  });
}

void SandboxRewardedAds::show(std::function<void(AdResult)> done) {
  auto fail = [&](std::string why) {
    lastShowError_ = why;
    log::info("Rewarded ad not shown: {}", why);
    later(0, [done = std::move(done)] { if (done) done(AdResult::Failed); });
  };
  if (screen_) return fail("another ad is on screen");
  if (!ready_) return fail("no ad is ready");
  // Lowered before the injected failure is looked at, so a failed display uses up the ad too and
  // load() is needed again.
  ready_ = false;  // an ad is shown once
  if (failShow_) {
    std::string why = *failShow_;
    failShow_.reset();
    return fail(why);
  }
  const Creative& c = kCreatives[creative_++ % std::size(kCreatives)];
  OnScreen s;
  s.ad.advertiser = c.advertiser;
  s.ad.headline = c.headline;
  s.ad.colour = c.colour;
  s.ad.length = adLength;
  s.startedAt = now();
  s.done = std::move(done);
  screen_ = std::move(s);
  ++shown_;
}

std::optional<ShowingAd> SandboxRewardedAds::showing() const {
  if (!screen_) return std::nullopt;
  ShowingAd a = screen_->ad;
  a.elapsed = now() - screen_->startedAt;
  return a;
}

void SandboxRewardedAds::close() {
  if (!screen_) return;
  // Must be read while screen_ is still set, since showing() is empty afterwards. With a length of
  // 5, closing at 5.0 seconds gives Finished and at 4.9 Skipped.
  const bool earned = showing()->rewardEarned();
  auto done = std::move(screen_->done);
  screen_.reset();
  later(0, [done = std::move(done), earned] {
    if (done) done(earned ? AdResult::Finished : AdResult::Skipped);
  });
}

// Neither the waiting callers nor the callback of an ad on screen is called; they are simply let
// go.
void SandboxRewardedAds::reset() {
  screen_.reset();
  ++generation_;  // answers still on their way belong to the old client: dropped
  initialized_ = initializing_ = ready_ = loading_ = noFill_ = false;
  initWaiters_.clear();
  loadWaiters_.clear();
  failInit_.reset();
  failLoad_.reset();
  failShow_.reset();
  answerDelay = 0.3;
  adLength = 5;
  lastShowError_.clear();
}

SandboxRewardedAds& sandboxRewardedAds(Engine& engine) { return engine.system<SandboxRewardedAds>(); }
RewardedAdsService& rewardedAds(Engine& engine) { return engine.system<SandboxRewardedAds>(); }

}  // namespace dl
