/*
 * Keeps a first-in, first-out queue of reward bundles that survives restarts as JSON in the prefs,
 * and pays each bundle out to coins, experience, module points or skins. The queue is read lazily:
 * its public methods call load first, and adding or claiming writes the whole queue back at once.
 * Only the front bundle can be claimed, and it leaves the saved queue before it is granted. A
 * separate strict reader turns one JSON reward into a DailyReward or explains why it cannot.
 */
#include "game/Objects/Missions/Rewards/LevelRewardController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"
#include "game/Objects/Progression/Skins/SkinHolder.h"

namespace dl {

// Fills a local reward and copies it to out only after the last check, so a refused reward leaves
// out untouched. Numbers must be JSON integers: 50 passes, 50.0 and "50" do not. A missing or null
// amount or skinId keeps the default of DailyReward.
bool ReadDailyReward(const nlohmann::json& j, DailyReward& out, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!j.is_object()) return fail("a reward is not a JSON object");
  auto type = j.find("rewardType");
  if (type == j.end() || !type->is_number_integer()) return fail("\"rewardType\" is not an integer");
  // Ranges are checked in the wide type, before the narrowing casts could turn a huge number into
  // a valid-looking one.
  const long long t = type->get<long long>();
  if (t < 0 || t > 4) return fail("\"rewardType\" " + std::to_string(t) + " is none of 0 to 4");
  DailyReward r;
  r.rewardType = static_cast<eReward>(t);
  auto amount = j.find("amount");
  if (amount != j.end() && !amount->is_null()) {
    if (!amount->is_number_integer()) return fail("\"amount\" is not an integer");
    const long long a = amount->get<long long>();
    if (a < 0 || a > 100000000) return fail("\"amount\" " + std::to_string(a) + " is out of range");
    r.amount = static_cast<int>(a);
  }
  auto skin = j.find("skinId");
  if (skin != j.end() && !skin->is_null()) {
    if (!skin->is_number_integer()) return fail("\"skinId\" is not an integer");
    const long long id = skin->get<long long>();
    if (id < 0 || id > 1000000) return fail("\"skinId\" " + std::to_string(id) + " is out of range");
    r.skinId = static_cast<int>(id);
  }
  if (r.rewardType == eReward::SKIN && r.skinId < 0) return fail("a SKIN reward names no skin (\"skinId\")");
  out = r;
  return true;
}

void LevelRewardController::load() {
  if (loaded_) return;
  // Set before reading, so a text that does not read is reported once and not parsed again on each
  // call.
  loaded_ = true;
  rewards_.clear();
  const std::string text = prefs(Engine::current()).getString(saveKey, "");
  if (text.empty()) return;
  // With exceptions off, malformed text yields a discarded value, which the is_object test below
  // turns away before it is indexed.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc["bundles"].is_array()) {
    log::error("Reward queue: the saved pending rewards under \"{}\" do not read; starting empty", saveKey);
    return;
  }
  // Ids start at 1, because the loop below takes 0 or less as no id.
  if (doc["nextId"].is_number_integer()) nextId_ = std::max(1, doc["nextId"].get<int>());
  for (const auto& b : doc["bundles"]) {
    if (!b.is_object() || !b["rewards"].is_array()) continue;
    RewardBundle bundle;
    bundle.id = b.value("id", 0);
    for (const auto& r : b["rewards"]) {
      if (!r.is_object()) continue;
      int type = r.value("rewardType", 4);
      // An unknown type becomes 4, as a missing one does, so the rest of its bundle is still kept.
      if (type < 0 || type > 4) type = 4;
      DailyReward reward{static_cast<eReward>(type), r.value("amount", 0), r.value("skinId", -1)};
      bundle.rewards.push_back(reward);
    }
    // An id at or above the counter could be handed out again later, so it is renumbered: with
    // nextId_ 5, a saved id 7 becomes 5 and the counter moves to 6.
    if (bundle.id <= 0 || bundle.id >= nextId_) bundle.id = nextId_++;
    rewards_.push_back(std::move(bundle));
  }
  log::info(" rewards : {}", rewards_.size());
}

void LevelRewardController::save() {
  nlohmann::json bundles = nlohmann::json::array();
  for (const RewardBundle& b : rewards_) {
    nlohmann::json list = nlohmann::json::array();
    for (const DailyReward& r : b.rewards) {
      nlohmann::json e = {{"rewardType", static_cast<int>(r.rewardType)}, {"amount", r.amount}};
      // A negative id is left out; load reads the absent key back as -1.
      if (r.skinId >= 0) e["skinId"] = r.skinId;
      list.push_back(std::move(e));
    }
    bundles.push_back({{"id", b.id}, {"rewards", list}});
  }
  // The counter is saved too, so ids go on rising after a restart even when the queue was emptied.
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
  // One call makes one bundle, claimed as a whole later.
  rewards_.push_back({nextId_++, reward});
  // Saved before the callbacks run, so a listener that claims at once works on a queue already
  // stored.
  save();
  OnRewardAdded.invoke();
}

void LevelRewardController::ClaimReward() {
  load();
  if (!rewards_.empty()) ClaimBundle(rewards_.front().id);
}

// The id guards against claiming twice: with bundles 3 and 4 queued, ClaimBundle(3) succeeds, a
// repeated ClaimBundle(3) returns false because 4 is now in front.
bool LevelRewardController::ClaimBundle(int bundleId) {
  load();
  if (rewards_.empty() || rewards_.front().id != bundleId) return false;
  // Moved out first, since erase destroys the element that grant still needs.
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
        grantSkin(r);
        break;
      case eReward::NONE:
        break;
    }
  }
}

void LevelRewardController::grantSkin(const DailyReward& r) {
  // Without a skin list or with a negative id the lookup is skipped, and the null result takes the
  // error path below.
  SkinInformationHolder* skin = skins && r.skinId >= 0 ? skins->GetSkinInformationHolder(r.skinId) : nullptr;
  // The holder answers its first skin for an unknown id: only the skin named is granted.
  if (!skin || skin->id != r.skinId) {
    log::error("Reward queue: a skin reward names skin {}, which {}; nothing is granted", r.skinId,
               skins ? "does not exist" : "cannot be found (no skins)");
    return;
  }
  // An owned skin is left as it is, with nothing paid in its place.
  if (skin->IsUnlocked()) {
    log::info("Reward queue: skin {} was unlocked already", r.skinId);
    return;
  }
  skin->SetUnlocked(1);
  log::info("Reward queue: skin {} unlocked", r.skinId);
}

DL_REGISTER_TYPE(LevelRewardController, Asset) {
  t.field("coinManager", &LevelRewardController::coinManager);
  t.field("playerInfo", &LevelRewardController::playerInfo);
  t.field("skins", &LevelRewardController::skins);
  // The pending bundles are stored under this key, so changing it leaves those saved under the old
  // key unread.
  t.field("saveKey", &LevelRewardController::saveKey);
  t.method("ClaimReward", &LevelRewardController::ClaimReward);
}

}  // namespace dl
