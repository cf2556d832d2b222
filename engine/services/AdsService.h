#pragma once
// Rewarded video ads: initialise the client, load an ad, ask whether one is ready, show it; the show
// answers with the result (failed, skipped, finished).
//
// `SandboxRewardedAds` is the desktop's ad network: every answer comes on a later frame of its engine,
// after a delay of real time, and may be a failure (no fill, a network error, an ad that cannot be
// displayed) injected by tests or the debug panel. A shown ad stays on screen until it is closed: the
// game draws it (showing()) with its countdown, and close() ends it — finished when the countdown was
// over, skipped before. Each engine has its own (engine.system<SandboxRewardedAds>()).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Systems.h"

namespace dl {

class Engine;

enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* adResultName(AdResult r);

// The ad on screen, as the game draws it.
struct ShowingAd {
  std::string advertiser;  // the creative's texts (shown as they are: an ad is not translated)
  std::string headline;
  std::string colour;      // "#rrggbb" of the creative
  double length = 0;       // seconds to watch for the reward
  double elapsed = 0;
  bool rewardEarned() const { return elapsed >= length; }
  double secondsLeft() const { return elapsed >= length ? 0 : length - elapsed; }
};

class RewardedAdsService {
 public:
  using Done = std::function<void(bool success, const std::string& error)>;
  virtual ~RewardedAdsService() = default;
  virtual bool isInitialized() const = 0;
  virtual void initialize(Done done) = 0;
  virtual bool isReady() const = 0;
  virtual void load(Done done) = 0;
  // Shows the ready ad; without one (or while another shows) the answer is Failed.
  virtual void show(std::function<void(AdResult)> done) = 0;
  virtual std::optional<ShowingAd> showing() const = 0;
  // The player closes the ad on screen.
  virtual void close() = 0;
  virtual std::string networkName() const = 0;
  virtual std::string placementId() const = 0;
};

class SandboxRewardedAds final : public RewardedAdsService {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Ads;
  explicit SandboxRewardedAds(Engine& engine) : engine_(engine) {}
  SandboxRewardedAds(const SandboxRewardedAds&) = delete;
  SandboxRewardedAds& operator=(const SandboxRewardedAds&) = delete;

  bool isInitialized() const override { return initialized_; }
  void initialize(Done done) override;
  bool isReady() const override { return ready_; }
  void load(Done done) override;
  void show(std::function<void(AdResult)> done) override;
  std::optional<ShowingAd> showing() const override;
  void close() override;
  std::string networkName() const override { return "sandbox"; }
  std::string placementId() const override { return "Rewarded_Desktop"; }

  // --- the network's side, for tests and the debug panel
  double answerDelay = 0.3;  // real seconds before each answer
  double adLength = 5;       // seconds an ad must be watched for its reward
  void failNextInitialize(std::string error) { failInit_ = std::move(error); }
  void failNextLoad(std::string error) { failLoad_ = std::move(error); }
  void failNextShow(std::string error) { failShow_ = std::move(error); }
  void failAllLoads(bool on) { noFill_ = on; }  // the network has no ad to give
  // Back to a fresh client: not initialised, no ad, nothing on screen, no failures queued, default
  // delays; answers still on their way are dropped.
  void reset();
  int shownCount() const { return shown_; }
  const std::string& lastShowError() const { return lastShowError_; }

 private:
  void later(double seconds, std::function<void()> answer);
  double now() const;

  Engine& engine_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool ready_ = false;
  bool loading_ = false;
  bool noFill_ = false;
  std::vector<Done> initWaiters_;
  std::vector<Done> loadWaiters_;
  std::optional<std::string> failInit_, failLoad_, failShow_;
  struct OnScreen {
    ShowingAd ad;
    double startedAt = 0;
    std::function<void(AdResult)> done;
  };
  std::optional<OnScreen> screen_;
  int shown_ = 0;
  int creative_ = 0;
  unsigned generation_ = 0;  // answers of a client before reset() are dropped
  std::string lastShowError_;
};

// The engine's rewarded-ads client.
RewardedAdsService& rewardedAds(Engine& engine);
SandboxRewardedAds& sandboxRewardedAds(Engine& engine);

}  // namespace dl
