#pragma once
// The reward queue: missions, daily rewards and results hand it bundles; the reward pop-ups show one
// bundle at a time and collecting grants it. Pending bundles are saved with every change, so a bundle
// whose source already saved "claimed" survives a quit before it is collected.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Callbacks.h"
#include "engine/data/Asset.h"

namespace dl {

class CoinManager;
class PlayerInformationScriptable;
class SkinHolder;

enum class eReward { BITS = 0, EXP = 1, SKIN = 2, MODULE = 3, NONE = 4 };

struct DailyReward {
  eReward rewardType = eReward::NONE;
  int amount = 0;
  int skinId = -1;  // the skin a SKIN reward unlocks (a skin's id); -1: none named
};

// One reward of a document: {"rewardType": 0..4, "amount": n} and, for a SKIN reward, "skinId" (a
// skin's id). False with `error` filled when it does not read; a SKIN reward that names no skin is
// refused, since it would grant nothing.
bool ReadDailyReward(const nlohmann::json& j, DailyReward& out, std::string* error);

struct RewardBundle {
  int id = 0;  // unique in this save: a pop-up collects the bundle it showed, never the next one
  std::vector<DailyReward> rewards;
};

// One per game: a data asset, so it lives for the whole run and every scene reaches the same queue.
class LevelRewardController : public Asset {
 public:
  CallbackList<> OnRewardAdded;
  CoinManager* coinManager = nullptr;
  PlayerInformationScriptable* playerInfo = nullptr;
  SkinHolder* skins = nullptr;  // where a SKIN reward unlocks its skin
  std::string saveKey = "levelRewards.pending";

  bool HasRewards();
  const RewardBundle* GetNextReward();
  void AddRewards(const std::vector<DailyReward>& reward);
  // Grants and removes the head bundle.
  void ClaimReward();
  // Grants and removes the head bundle only when it is `bundleId`; false otherwise.
  bool ClaimBundle(int bundleId);
  size_t Count();

 private:
  void load();
  void save();
  void grant(const RewardBundle& b);
  void grantSkin(const DailyReward& r);
  bool loaded_ = false;
  int nextId_ = 1;
  std::vector<RewardBundle> rewards_;
};

}  // namespace dl
