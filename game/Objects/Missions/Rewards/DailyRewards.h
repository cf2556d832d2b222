#pragma once
// The seven-day calendar of daily rewards. One day is claimed at a time; the next becomes claimable 24
// hours after the last claim, and a player away for more than 48 hours starts again at day 1. A claim
// hands the day's rewards to the reward queue as one bundle (the pop-ups show and grant it).
//
// Every time here is whole Unix seconds compared in universal time: no float read-back, no local time,
// so neither rounding nor a change of time zone moves the calendar. A clock set back behind the last
// claim counts from now: it neither unlocks a day early nor leaves the calendar waiting for the future.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Asset.h"
#include "engine/core/Math.h"
#include "game/HelperScripts/Loading/Loaders.h"
#include "game/Objects/Configuration/Readers/ConfigReader.h"
#include "game/Objects/Missions/Rewards/LevelRewardController.h"

namespace dl {

class BoolVariable;
class BounceTween;
class Button;
class Image;
class IntVariable;
class Label;
class LocalizedFormattedTextFiller;
class LocalizedLabel;
class PlayerPrefIntVariable;
class RewardItem;
class Sprite;

struct DailyRewardsHolder {
  std::vector<DailyReward> rewards;  // granted together
};

struct DailyRewardForWeek {
  std::vector<DailyRewardsHolder> dailyRewards;  // index 0 is day 1

  // The "DailyRewards" document: {"dailyRewards": [{"rewards": [{"rewardType": 0, "amount": 50}]}]}.
  // Elements that do not read are logged and left out (a day of no rewards stays a day); a text that
  // is not such a document gives nullopt.
  static std::optional<DailyRewardForWeek> parse(const nlohmann::json& doc, std::string* problem = nullptr);
};

// The week the calendar and the menu button show; replaced by the game design reader.
class WeekDailyRewards : public Asset {
 public:
  DailyRewardForWeek dailyRewards;
  CallbackList<> OnValueChanged;

  void FillFromConfig(DailyRewardForWeek week);
  // The day at `index`, nullptr outside the week.
  const DailyRewardsHolder* day(int index) const;
  int days() const { return static_cast<int>(dailyRewards.dailyRewards.size()); }
};

// "DailyRewards" -> the week (a week without days when the key is in neither source), at start-up and
// at every later configuration arrival; the calendar and the menu button follow the week's change.
class DailyRewardsRemoteConfig : public ConfigReader {
 public:
  WeekDailyRewards* weekRewards = nullptr;
  Routine Load() override { return applyAndFollow(0, false); }
  void GetDailyRewards();

 protected:
  void apply() override { GetDailyRewards(); }
};

namespace daily {
constexpr int64_t kDay = 24 * 3600;
constexpr int64_t kTwoDays = 48 * 3600;
constexpr int kWeek = 7;
// Seconds from `last` to `now`; never negative (a clock behind the last claim reads as no time passed).
inline int64_t elapsed(int64_t last, int64_t now) { return now > last ? now - last : 0; }
}  // namespace daily

// What a reward slot shows for each reward type.
class RewardItemFillingInformation : public Asset {
 public:
  Sprite* DNAImage = nullptr;  // the picture of a Bits reward
  Sprite* EXPImage = nullptr;
  Sprite* skinImage = nullptr;
  Sprite* moduleImage = nullptr;
  Color coinColor{1, 0.92f, 0.016f, 1};
  Color expColor{0, 1, 0, 1};
  Color skinColor{0.72f, 0.55f, 1, 1};
  Color moduleColor{0.15f, 0.88f, 1, 1};
};

// One reward's display slot: a picture and its amount.
class RewardItem : public Component {
 public:
  eReward rewardType = eReward::NONE;
  int amount = 0;
  RewardItemFillingInformation* rewardInformation = nullptr;
  Handle<Label> informationText;
  Handle<Image> image;

  eReward RewardType() const { return rewardType; }
  int Amount() const { return amount; }
  void SetRewards(eReward type, int amount);

 private:
  void show();
};

// A day's look: one sign at a time, a background per status, the idle pulse while it can be claimed.
class DailyRewardClaimedStatus : public Component {
 public:
  enum class eClaimedStatus { NotAvailable = 0, AvailableSoon = 1, NotClaimed = 2, Claimed = 3 };

  eClaimedStatus claimedStatus = eClaimedStatus::NotAvailable;
  Handle<Entity> availableSoonSign;
  Handle<Entity> notClaimedSign;
  Handle<Entity> claimedSign;
  Handle<BounceTween> glitchAnimationHandler;
  Handle<Image> backgroundImage;
  Color claimed{0.05f, 0.16f, 0.12f, 1};
  Color claim{0.05f, 0.30f, 0.28f, 1};
  Color toClaim{0.10f, 0.11f, 0.25f, 1};
  Color notAvailble{0.06f, 0.07f, 0.14f, 1};

  void SetClaimedState(eClaimedStatus newStatus, float timeActivated = 0);
};
using eClaimedStatus = DailyRewardClaimedStatus::eClaimedStatus;

class DailyRewardSystemController;

// One calendar day: its rewards in slots and its claim button.
class DailyRewardItemController : public Component {
 public:
  Handle<DailyRewardClaimedStatus> status;
  Handle<Button> dailyItemSelectButton;
  std::vector<Handle<RewardItem>> rewardItems;
  std::vector<DailyReward> rewards;

  void SetRewards(const DailyRewardsHolder& holder);
  void ClaimReward();
  void SetStatus(eClaimedStatus claimedStatus);
  eClaimedStatus Status() const;
};

class DailyRewardSystemController : public AsyncLoader {
 public:
  PlayerPrefIntVariable* daysClaimed = nullptr;
  PlayerPrefIntVariable* lastClaimEpoch = nullptr;
  PlayerPrefIntVariable* hasClaimedToday = nullptr;
  IntVariable* currentDailyReward = nullptr;
  std::vector<DailyRewardItemController*> dailyRewardButtons;
  WeekDailyRewards* weekRewards = nullptr;
  LevelRewardController* rewardQueue = nullptr;
  BoolVariable* isDailyAvailable = nullptr;
  Handle<Entity> countdownGroup;  // shown while the next day is still to come
  Handle<Entity> waitingSign;     // shown while a day can be claimed
  int counter = 0;
  CallbackList<> OnDailyClaimed;  // after a claim was recorded and queued (sounds, effects)

  Routine Load() override;
  // Records the claim of the next day and queues `rewards` as one bundle. Refused (false, logged)
  // when no day can be claimed now or there is no reward queue to hand the rewards to.
  bool ClaimDailyReward(const std::vector<DailyReward>& rewards);
  bool CanGetDaily(int64_t nowEpoch, int64_t lastEpoch) const;
  // Whether the next day can be claimed now: day 1 of a new streak always, later days once available.
  bool CanClaimNow();
  // Days claimed in the current streak, 0..7 whatever the saved value holds.
  int DaysClaimed();
  // Seconds until the next claim, from the last claim time: (last + 24 h) - now, at most a day.
  int64_t ReminderDelaySeconds();
  void UpdateButtons();
  void UpdateRewards();
  void ResetDailyRewards();

 protected:
  void update() override;
  void onDestroy() override { weekSub_.reset(); }

 private:
  // The stored last claim time, clamped to now when the clock has been set back behind it.
  int64_t lastClaim();
  void CreateNotificationForDailyReward();
  void collectDays();
  Subscription weekSub_;
  bool loaded_ = false;
};

// The main-menu button: the current day and its first reward.
class DailyRewardButtonController : public Component {
 public:
  WeekDailyRewards* rewards = nullptr;
  IntVariable* activeReward = nullptr;
  Handle<LocalizedFormattedTextFiller> coinTextMesh;
  Handle<LocalizedFormattedTextFiller> expTextMesh;
  Handle<LocalizedFormattedTextFiller> dayFiller;
  BoolVariable* isDailyAvailable = nullptr;

  void ShowInformation();

 protected:
  void onStart() override;
  void onDestroy() override { subs_.clear(); }

 private:
  SubscriptionBag subs_;
};

// "DAILY_REWARD_CLAIM" while a reward waits, "DAILY_REWARD" otherwise.
class DailyRewardClaimText : public Component {
 public:
  BoolVariable* canCollectDailyReward = nullptr;
  Handle<LocalizedLabel> claimText;

  void Refresh();

 protected:
  void onStart() override;
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

}  // namespace dl
