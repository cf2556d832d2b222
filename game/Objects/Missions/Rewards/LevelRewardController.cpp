#include "game/Objects/Missions/Rewards/LevelRewardController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

void LevelRewardController::load() {
  if (loaded_) return;
  loaded_ = true;
  rewards_.clear();
  const std::string text = prefs(Engine::current()).getString(saveKey, "");
  if (text.empty()) return;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc["bundles"].is_array()) {
    log::error("Reward queue: the saved pending rewards under \"{}\" do not read; starting empty", saveKey);
    return;
  }
  if (doc["nextId"].is_number_integer()) nextId_ = std::max(1, doc["nextId"].get<int>());
  for (const auto& b : doc["bundles"]) {
    if (!b.is_object() || !b["rewards"].is_array()) continue;
    RewardBundle bundle;
    bundle.id = b.value("id", 0);
    for (const auto& r : b["rewards"]) {
      if (!r.is_object()) continue;
      int type = r.value("rewardType", 4);
      if (type < 0 || type > 4) type = 4;
      bundle.rewards.push_back({static_cast<eReward>(type), r.value("amount", 0)});
    }
    if (bundle.id <= 0 || bundle.id >= nextId_) bundle.id = nextId_++;
    rewards_.push_back(std::move(bundle));
  }
  log::info(" rewards : {}", rewards_.size());
}

void LevelRewardController::save() {
  nlohmann::json bundles = nlohmann::json::array();
  for (const RewardBundle& b : rewards_) {
    nlohmann::json list = nlohmann::json::array();
    for (const DailyReward& r : b.rewards) list.push_back({{"rewardType", static_cast<int>(r.rewardType)}, {"amount", r.amount}});
    bundles.push_back({{"id", b.id}, {"rewards", list}});
  }
  prefs(Engine::current()).setString(saveKey, nlohmann::json{{"nextId", nextId_}, {"bundles", bundles}}.dump());
}

bool LevelRewardController::HasRewards() {
  load();
  return !rewards_.empty();
}

size_t LevelRewardController::Count() {
  load();
  return rewards_.size();
}

const RewardBundle* LevelRewardController::GetNextReward() {
  load();
  return rewards_.empty() ? nullptr : &rewards_.front();
}

void LevelRewardController::AddRewards(const std::vector<DailyReward>& reward) {
  load();
  rewards_.push_back({nextId_++, reward});
  save();
  OnRewardAdded.invoke();
}

void LevelRewardController::ClaimReward() {
  load();
  if (!rewards_.empty()) ClaimBundle(rewards_.front().id);
}

bool LevelRewardController::ClaimBundle(int bundleId) {
  load();
  if (rewards_.empty() || rewards_.front().id != bundleId) return false;
  RewardBundle head = std::move(rewards_.front());
  rewards_.erase(rewards_.begin());
  save();  // removed first: a grant is never repeated from the saved queue
  grant(head);
  return true;
}

void LevelRewardController::grant(const RewardBundle& b) {
  for (const DailyReward& r : b.rewards) {
    switch (r.rewardType) {
      case eReward::BITS:
        if (coinManager) coinManager->AddCoins(r.amount);
        else log::warn("Reward queue: no Bits wallet for a reward of {}", r.amount);
        break;
      case eReward::EXP:
        if (playerInfo) playerInfo->AddExp(static_cast<float>(r.amount));
        break;
      case eReward::MODULE:
        if (playerInfo && playerInfo->availablePoints) playerInfo->availablePoints->Add(r.amount);
        break;
      case eReward::SKIN:
      case eReward::NONE:
        break;
    }
  }
}

DL_REGISTER_TYPE(LevelRewardController, Asset) {
  t.field("coinManager", &LevelRewardController::coinManager);
  t.field("playerInfo", &LevelRewardController::playerInfo);
  t.field("saveKey", &LevelRewardController::saveKey);
  t.method("ClaimReward", &LevelRewardController::ClaimReward);
}

}  // namespace dl
