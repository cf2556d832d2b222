#include "game/Objects/RoundFlow/EndOfRound/RewardedAdSeam.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace dl::roundflow {

const char* adResultName(AdResult r) {
  switch (r) {
    case AdResult::Failed: return "Failed";
    case AdResult::Skipped: return "Skipped";
    case AdResult::Finished: return "Finished";
  }
  // Reached by a value outside the enum, such as one cast from an int.
  return "Unknown";
}

namespace {
// Per engine: the local stand-in and the client installed in its place.
struct RewardedAds {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Game1;
  explicit RewardedAds(Engine& e) : local(&e) {}
  LocalRewardedAdClient local;
  // Not owned: whoever installs a client must keep it alive until it is replaced or removed with
  // null.
  IRewardedAdClient* installed = nullptr;
};

// Both parameters are taken by value so that they live in the coroutine through the wait; the wait
// uses real time, so a time scale of 0 does not hold it up.
Routine answerAfter(float seconds, std::function<void()> answer) {
  co_await WaitRealSeconds{seconds};
  answer();
}
}  // namespace

void LocalRewardedAdClient::later(std::function<void()> answer) {
  // Answers ride on an engine-owned routine: the next frames of the main thread, never inside the call.
  Engine* e = engine_ ? engine_ : Engine::currentOrNull();
  if (!e) {
    log::warn("Rewarded ads: no engine to answer on; the request is dropped");
    return;
  }
  e->routines().start(answerAfter(answerDelay, std::move(answer)), nullptr);
}

void LocalRewardedAdClient::load(std::function<void(bool, const std::string&)> done) {
  bool ok = loadSucceeds;
  later([this, ok, done = std::move(done)] {
    // The ad becomes ready only when the answer arrives, not when load is called.
    ready_ = ok;
    if (done) done(ok, ok ? std::string() : std::string("no fill"));
  });
}

void LocalRewardedAdClient::show(std::function<void(AdResult)> done) {
  // Read before ready_ is cleared: after one load, the first show gives showResult and a second
  // one gives Failed.
  AdResult r = ready_ ? showResult : AdResult::Failed;
  ready_ = false;  // an ad is shown once
  later([r, done = std::move(done)] {
    if (done) done(r);
  });
}

void LocalRewardedAdClient::reset() {
  ready_ = false;
  loadSucceeds = true;
  showResult = AdResult::Finished;
  answerDelay = 0.5f;
}

LocalRewardedAdClient& localRewardedAdClient(Engine& engine) { return engine.system<RewardedAds>().local; }

IRewardedAdClient& rewardedAdClient(Engine& engine) {
  RewardedAds& ads = engine.system<RewardedAds>();
  return ads.installed ? *ads.installed : ads.local;
}

void setRewardedAdClient(Engine& engine, IRewardedAdClient* client) { engine.system<RewardedAds>().installed = client; }

}  // namespace dl::roundflow
