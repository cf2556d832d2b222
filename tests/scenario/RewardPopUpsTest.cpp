// The reward queue and its pop-ups on the real main menu: two queued bundles shown one at a time, a
// collect that grants once and never the next bundle unseen, a quit with a pop-up open keeping the
// reward, and a mission's reward claimed once through the queue.
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "game/Objects/Missions/MissionRows.h"
#include "game/Objects/Missions/MissionSO.h"
#include "game/Objects/Missions/Rewards/LevelRewardController.h"
#include "game/Objects/Missions/Rewards/RewardPopUps.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Progression/Skins/SkinHolder.h"
#include <nlohmann/json.hpp>
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

// Follows a reward from the saved queue to what it grants. Bundles wait in the RewardQueue asset,
// the shower under the menu's canvas opens a pop-up for the one at the front, and a claim grants
// that bundle and removes it. The helpers look the parts up on each call, because the current
// pop-up changes and the shower exists only with the menu. Some tests skip the pop-ups and use the
// queue, the mission rows or the reward reader directly.
class Rewards : public RoundScene {
 protected:
  LevelRewardController* queue() { return get<LevelRewardController>("RewardQueue"); }
  int bits() { return get<CoinManager>("BitsWallet")->CollectedCoins(); }
  // Looks only through the roots of the menu scene, and gives null if the menu is not loaded or
  // has no shower.
  RewardShowerController* shower() {
    Scene* s = engine.scene("MainMenu");
    if (!s) return nullptr;
    for (Entity* root : s->roots())
      if (root->name() == "Canvas")
        if (Entity* e = root->findChild("RewardShower")) return e->getComponent<RewardShowerController>();
    return nullptr;
  }
  // Null means either no shower or no open pop-up; openMenu asserts the shower, so after it null
  // means that nothing is shown.
  RewardPopUpController* popUp() { return shower() ? shower()->current() : nullptr; }
  void openMenu() {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
    frames(3);
    ASSERT_NE(shower(), nullptr);
  }
};

TEST_F(Rewards, TwoQueuedBundlesAreShownOneAtATimeAndEachCollectGrantsOnce) {
  openMenu();
  const int before = bits();
  queue()->AddRewards({{eReward::BITS, 50}});
  queue()->AddRewards({{eReward::BITS, 75}});
  frames(2);
  RewardPopUpController* first = popUp();
  ASSERT_NE(first, nullptr);
  first->ClaimReward();  // not revealed yet: nothing
  EXPECT_EQ(bits(), before);
  EXPECT_EQ(queue()->Count(), 2u);
  first->RevealReward();
  first->ClaimReward();
  first->ClaimReward();  // a second press
  // The second press may neither pay the 50 again nor take the 75 of the bundle that is now at the
  // front.
  EXPECT_EQ(bits(), before + 50);
  EXPECT_EQ(queue()->Count(), 1u) << "the second bundle is not granted unseen";
  EXPECT_EQ(popUp(), first) << "one pop-up at a time";
  // The collected pop-up remains the current one for a while; the next bundle is shown only after
  // it has gone.
  seconds(1);
  RewardPopUpController* second = popUp();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  second->RevealReward();
  second->ClaimReward();
  EXPECT_EQ(bits(), before + 125);
  seconds(1);
  EXPECT_EQ(popUp(), nullptr);
  EXPECT_FALSE(queue()->HasRewards());
}

TEST_F(Rewards, AQuitWithAPopUpOpenKeepsTheReward) {
  openMenu();
  queue()->AddRewards({{eReward::BITS, 40}, {eReward::EXP, 10}});
  frames(2);
  ASSERT_NE(popUp(), nullptr);
  popUp()->RevealReward();  // shown, not collected: then the game is quit

  // This engine shares the saved data with the first but none of its objects, so the bundle it
  // finds must have been saved before it was collected.
  Engine next;  // the next start of the game on the same saved data
  setPrefs(next, &prefs);
  next.system<AssetDatabase>().loadFolder(content() / "assets", content());
  auto* again = next.system<AssetDatabase>().get<LevelRewardController>("RewardQueue");
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->HasRewards());
  const RewardBundle* b = again->GetNextReward();
  ASSERT_EQ(b->rewards.size(), 2u);
  EXPECT_EQ(b->rewards[0].rewardType, eReward::BITS);
  EXPECT_EQ(b->rewards[0].amount, 40);
  EXPECT_EQ(b->rewards[1].rewardType, eReward::EXP);
  // The saved data belongs to the fixture, so the second engine lets go of it before it is
  // destroyed. The fixture's engine then becomes the current one again for the teardown.
  setPrefs(next, nullptr);
  engine.makeCurrent();
}

// A claim hands the reward to the queue. It returns false both before completion and on a repeat,
// and neither adds a bundle, so the count ends at 1.
TEST_F(Rewards, AMissionRewardIsClaimedOnceThroughTheQueue) {
  auto* m = get<MissionSO>("World1MissionKills");
  EXPECT_FALSE(m->ClaimReward(queue())) << "not completed yet";
  m->missionCompleted->SetValue(true);
  EXPECT_TRUE(m->ClaimReward(queue()));
  EXPECT_FALSE(m->ClaimReward(queue()));
  ASSERT_EQ(queue()->Count(), 1u);
  EXPECT_EQ(queue()->GetNextReward()->rewards[0].amount, m->rewardAmount);
}

TEST_F(Rewards, TheLevelSelectRowsShowTheWorldsMissionsAndClaimOnce) {
  prefs.setInt("selectedCreatureID", 1);
  // Stored before the menu opens, so Row0, the kill mission, comes up ready to be claimed. Row1,
  // the score mission, is still open.
  prefs.setInt("world1.missionKills.completed", 1);
  openMenu();
  Entity* rows = nullptr;
  for (Entity* root : engine.scene("MainMenu")->roots())
    if (root->name() == "Canvas") rows = root->findChild("LevelSelect/Page/Missions");
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(rows->activeInHierarchy());
  auto* score = rows->findChild("Row1")->getComponent<MainMenuMissionDisplay>();
  EXPECT_EQ(score->missionText.get()->text, "Score 300 points in a round");
  auto* claim = rows->findChild("Row0/Reward")->getComponent<ClaimMissionReward>();
  EXPECT_EQ(claim->textMesh.get()->text, "CLAIM 50 BITS");
  claim->ClaimReward();
  claim->ClaimReward();
  EXPECT_EQ(queue()->Count(), 1u) << "one bundle for one claim";
  EXPECT_EQ(claim->textMesh.get()->text, "<s>50 BITS</s>");
  EXPECT_FALSE(rows->findChild("Row0/Claim")->activeSelf());
  EXPECT_EQ(rows->findChild("Row0/Text")->getComponent<Label>()->text, "<s>Kill 25 enemies</s>");
}

TEST_F(Rewards, ADamagedSavedQueueStartsEmpty) {
  // Text that is not valid JSON has to count as an empty queue, and that queue must still accept
  // new rewards.
  prefs.setString("levelRewards.pending", "{not json");
  EXPECT_FALSE(queue()->HasRewards());
  queue()->AddRewards({{eReward::BITS, 5}});
  EXPECT_EQ(queue()->Count(), 1u);
}

TEST_F(Rewards, ASkinRewardUnlocksTheSkinItNamesAndOnlyThat) {
  auto* holder = get<SkinHolder>("SkinHolder");
  ASSERT_GE(holder->Length(), 3);
  SkinInformationHolder* first = holder->Item(0);
  SkinInformationHolder* named = holder->Item(2);
  // Locked first, so that finding it unlocked later can only be the work of the reward.
  named->SetUnlocked(0);
  const bool firstWas = first->IsUnlocked();
  openMenu();
  queue()->AddRewards({DailyReward{eReward::SKIN, 1, named->id}});
  queue()->AddRewards({DailyReward{eReward::SKIN, 1, 987654}});  // a skin nobody has
  // Claims straight from the queue without a pop-up. Bundles leave in the order they were added,
  // so this one is the named skin and the next the unknown id.
  queue()->ClaimReward();
  EXPECT_TRUE(named->IsUnlocked()) << "the skin the reward names";
  // Puts the first skin back as it was, so the check after the second claim sees only what that
  // claim did.
  first->SetUnlocked(firstWas ? 1 : 0);
  queue()->ClaimReward();
  EXPECT_EQ(first->IsUnlocked(), firstWas) << "an unknown skin grants nothing (not the first skin)";
  for (int i = 0; i < holder->Length(); ++i) {
    if (holder->Item(i) != named && holder->Item(i) != first) {
      EXPECT_FALSE(holder->Item(i)->IsUnlocked()) << i;
    }
  }
}

TEST_F(Rewards, TheRewardReaderRefusesASkinRewardWithoutASkin) {
  struct Case { const char* doc; bool ok; eReward type; int amount; int skin; };
  // Type 0 is BITS and type 2 is SKIN. Refused are a skin without an id or with a text as id, the
  // unknown type 7, a negative amount and a document that is not an object. An accepted reward
  // without a skin carries -1.
  for (const Case& c : {Case{R"({"rewardType": 0, "amount": 50})", true, eReward::BITS, 50, -1},
                        Case{R"({"rewardType": 2, "amount": 1, "skinId": 3})", true, eReward::SKIN, 1, 3},
                        Case{R"({"rewardType": 2, "amount": 1})", false, eReward::NONE, 0, -1},
                        Case{R"({"rewardType": 2, "skinId": "gold"})", false, eReward::NONE, 0, -1},
                        Case{R"({"rewardType": 7, "amount": 1})", false, eReward::NONE, 0, -1},
                        Case{R"({"rewardType": 1, "amount": -4})", false, eReward::NONE, 0, -1},
                        Case{R"([1, 2])", false, eReward::NONE, 0, -1}}) {
    DailyReward r;
    std::string error;
    EXPECT_EQ(ReadDailyReward(nlohmann::json::parse(c.doc), r, &error), c.ok) << c.doc;
    EXPECT_EQ(error.empty(), c.ok) << c.doc << ": " << error;
    // A refused document has no reward to compare; the last three values of those cases only fill
    // the row.
    if (!c.ok) continue;
    EXPECT_EQ(r.rewardType, c.type) << c.doc;
    EXPECT_EQ(r.amount, c.amount) << c.doc;
    EXPECT_EQ(r.skinId, c.skin) << c.doc;
  }
}

TEST_F(Rewards, AQueuedSkinRewardKeepsItsSkinAcrossAQuit) {
  queue()->AddRewards({DailyReward{eReward::SKIN, 1, 3}});
  LevelRewardController fresh;  // the next start reads the saved queue
  // The key is the only link between the two queues. It has to be set before HasRewards, the first
  // call that needs the saved data.
  fresh.saveKey = queue()->saveKey;
  ASSERT_TRUE(fresh.HasRewards());
  ASSERT_EQ(fresh.GetNextReward()->rewards.size(), 1u);
  EXPECT_EQ(fresh.GetNextReward()->rewards[0].skinId, 3);
}

}  // namespace
}  // namespace dl::test
