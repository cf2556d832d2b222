// The real main menu and the player profile from content/, headless: ranks from a total, the lives and
// stamina a spent stat gives the next round, the level select's paging and locks, the yes/no stat dialog
// (one at a time, checked again at yes), bought experience and the result screens' award after a revive.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/Menus/LevelSelect/LevelSelect.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"
#include "game/Objects/Menus/Profile/ProfileDisplay.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/platform/Clock.h"
#include "game/Objects/Configuration/Readers/SkinRemoteConfig.h"
#include "game/Objects/Menus/Profile/ProfileStats.h"
#include "game/Objects/Menus/Skins/SkinScreens.h"
#include "game/Objects/Progression/Skins/SkinHolder.h"
#include "game/Objects/Progression/Currency/CurrencyViews.h"
#include "game/Objects/Tutorials/Dialogue.h"
#include "game/HelperScripts/Presentation/AnimationHandlers.h"
#include "engine/ui/Image.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

// Gives each test the same profile, world, missions and skins before any scene is loaded. A test
// then changes the variables it is about and calls OpenMenu() or Open(), so that the scene starts
// from those values.
class MenuScene : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    profile = get<PlayerInformationScriptable>("PlayerInformation");
    // The numbers in the rank tests rest on this step: ranks 0, 1 and 2 then require 0, 500 and
    // 2000 experience.
    profile->expRankStepAmount = 500;
    profile->ResetData();
    selectedId()->SetValue(1);
    unlockAll()->SetValue(false);
    for (int i = 1; i <= 3; ++i) missions(i)->SetValue(0);
    pref("ChosenSkin")->SetValue(0);
    pref("HasSelectedSkinBefore")->SetValue(1);  // past the first start's free pick unless a test says otherwise
    // Skin 0 is the one owned and, with ChosenSkin at 0, the one worn. Prices and names are not
    // reset here, so a test that changes them has to put them back.
    for (auto* skin : get<SkinHolder>("SkinHolder")->skins) skin->SetUnlocked(skin->id == 0 ? 1 : 0);
  }
  // The Single load replaces the open scene, so the two controllers are looked up again each time,
  // and entities a test fetched from an earlier menu must not be used afterwards.
  void OpenMenu() {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
    frames(2);
    levelSelect = engine.findComponent<LevelSelectController>();
    levelUp = engine.findComponent<PlayerStatsLevelUp>();
    ASSERT_TRUE(levelSelect && levelUp);
  }
  // The part before the first slash names a root and the rest is searched below it: "Canvas/Play"
  // takes the root "Canvas" and its child "Play". A path without a slash returns the root itself.
  // The result is null when the scene is not open or no root has that name.
  Entity* findIn(const char* sceneName, const std::string& path) {
    Scene* s = engine.scene(sceneName);
    if (!s) return nullptr;
    const size_t slash = path.find('/');
    for (Entity* root : s->roots())
      if (root->name() == path.substr(0, slash)) return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
    return nullptr;
  }
  PlayerPrefIntVariable* pref(const char* n) { return get<PlayerPrefIntVariable>(n); }
  PlayerPrefIntVariable* selectedId() { return pref("SelectedCreatureID"); }
  PlayerPrefBoolVariable* unlockAll() { return get<PlayerPrefBoolVariable>("UnlockAllLevels"); }
  // The pointer from c_str() belongs to a temporary string, which lives until the end of this
  // whole expression and so outlasts the lookup.
  PlayerPrefIntVariable* missions(int world) { return pref(("World" + std::to_string(world) + "Missions").c_str()); }
  AcceptPopUpController* dialog() { return engine.findComponent<AcceptPopUpController>(); }
  // Answers by calling the dialog directly, then waits for it to close. With no dialog open the
  // helper fails and returns, and the calling test goes on.
  void answer(bool yes) {
    AcceptPopUpController* d = dialog();
    ASSERT_NE(d, nullptr);
    yes ? d->Accept() : d->Decline();
    seconds(0.3f);
  }

  PlayerInformationScriptable* profile = nullptr;
  // Null until OpenMenu() has run. Both controllers belong to the menu scene and dangle once
  // another scene replaces it.
  LevelSelectController* levelSelect = nullptr;
  PlayerStatsLevelUp* levelUp = nullptr;
};

// ------------------------------------------------------------------ ranks

TEST_F(MenuScene, RanksFromAGivenTotal) {
  // A rank-up needs more than the requirement, and what is left carries over. From rank 1, 501
  // exceeds 500 and leaves 1. From rank 0, 2600 pays 0, 500 and 2000, which makes three ranks,
  // three points and 100 left. From rank 0, 1 is more than 0, so even that ranks up once.
  struct Case {
    int rank;
    float award;
    int wantRank;
    float wantExp;
    int wantPoints;
  } cases[] = {
      {1, 500, 1, 500, 0},   // exactly the requirement does not rank up
      {1, 501, 2, 1, 1},
      {0, 2600, 3, 100, 3},  // rank 0 costs nothing, then 500 and 2000
      {0, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // Clears the points won by the case before, so wantPoints counts this award alone.
    profile->ResetData();
    profile->currentRank->SetValue(c.rank);
    profile->AddExp(c.award);
    EXPECT_EQ(profile->StoredRank(), c.wantRank) << c.rank << " + " << c.award;
    EXPECT_FLOAT_EQ(profile->StoredTotalExp(), c.wantExp) << c.rank << " + " << c.award;
    EXPECT_EQ(profile->StoredAvailablePoints(), c.wantPoints) << c.rank << " + " << c.award;
    EXPECT_EQ(profile->LevelsWon(), c.wantRank - c.rank);
  }
}

TEST_F(MenuScene, ARequirementOfNothingAboveRankZeroStopsTheRankUps) {
  // A broken curve step (0 from a configuration) ranked up without end before.
  profile->expRankStepAmount = 0;
  // Rank 1 and not 0, because rank 0 is free by design and has to rank up. Here the award is kept
  // as experience, with no rank and no point gained.
  profile->currentRank->SetValue(1);
  profile->AddExp(100);
  EXPECT_EQ(profile->StoredRank(), 1);
  EXPECT_FLOAT_EQ(profile->StoredTotalExp(), 100);
  EXPECT_EQ(profile->StoredAvailablePoints(), 0);
  profile->expRankStepAmount = 500;
}

TEST_F(MenuScene, HealthBoostThresholdsAndTheNextRoundsLives) {
  // The base of 15 puts the two stats on either side of a threshold: 15 + 4 = 19 gives a boost of
  // 3, and 15 + 5 = 20 gives 4. Another base would move it.
  ASSERT_EQ(profile->baseHealth, 15);
  profile->healthStat->SetValue(4);
  EXPECT_EQ(profile->HealthBoost(), 3);
  profile->healthStat->SetValue(5);
  EXPECT_EQ(profile->HealthBoost(), 4);
  Open();
  // The round's lives are the boost itself, not the boost on top of another number.
  EXPECT_EQ(lives(), 4);
}

TEST_F(MenuScene, AStaminaPointSpentShowsInTheNextRound) {
  Open();
  // Measured in a round with the reset profile, so the test holds whatever the base stamina is.
  // The second Open() is needed because the stat is to show in the next round.
  const float before = stamina();
  profile->staminaStat->SetValue(2);
  Open();
  EXPECT_FLOAT_EQ(stamina(), before + 2 * profile->staminaMultiplier);
}

// ------------------------------------------------------------------ worlds and the level select

TEST_F(MenuScene, PagingWrapsAroundAndSelectsEachPage) {
  OpenMenu();
  ASSERT_EQ(levelSelect->currentLevelIndex, 0);
  auto* holder = get<CreatureHolder>("WorldHolder");
  const int last = holder->Length() - 1;
  ASSERT_GE(last, 2);
  // Left from the first page wraps to the last. If the second press were taken too, the index
  // would end at last - 1.
  levelSelect->Left();
  levelSelect->Left();  // ignored: a slide runs
  seconds(1);
  EXPECT_EQ(levelSelect->currentLevelIndex, last);
  EXPECT_EQ(selectedId()->LatestValue(), holder->creatures[last]->ID);
  levelSelect->Right();
  seconds(1);
  EXPECT_EQ(levelSelect->currentLevelIndex, 0);
  EXPECT_EQ(selectedId()->LatestValue(), 1);
  // The page's dot is the lit one; a locked page shows its requirement and cannot be played.
  levelSelect->Right();
  seconds(1);
  auto* dots = engine.findComponent<LevelSelectDotsController>();
  ASSERT_NE(dots, nullptr);
  EXPECT_EQ(dots->lastSelectedDot, 1);
  Entity* locked = findIn("MainMenu", "Canvas/LevelSelect/Page/Locked");
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->activeSelf());
  // The text gives completed missions over required ones: none done of the three that the second
  // world asks for.
  EXPECT_NE(findIn("MainMenu", "Canvas/LevelSelect/Page/Locked/Required")->getComponent<Label>()->text.find("0/3"),
            std::string::npos);
  // Calls the controller directly and not through the button, so the lock has to be checked in
  // PlaySelected() itself.
  levelSelect->PlaySelected();
  frames(2);
  EXPECT_EQ(get<StringVariable>("SceneToLoad")->value, "");
}

TEST_F(MenuScene, PlayStartsTheSelectedUnlockedWorld) {
  get<StringVariable>("SceneToLoad")->SetValue("");
  // Set before the menu opens, so the second world can be played without a single mission done.
  unlockAll()->SetValue(true);
  OpenMenu();
  levelSelect->Right();
  seconds(1);
  click("Canvas/Play");
  seconds(3);
  EXPECT_NE(engine.scene("Round"), nullptr);
  EXPECT_EQ(selectedId()->LatestValue(), 2);
  // The selection has to outlive the menu: the selector is asked again once the round is open.
  EXPECT_EQ(CreatureSelectorHandler::instance()->GetSelectedCreature()->ID, 2);
}

TEST_F(MenuScene, GetLastUnlockedLevel) {
  OpenMenu();
  auto* holder = get<CreatureHolder>("WorldHolder");
  CreatureSelectorHandler* sel = CreatureSelectorHandler::instance();
  ASSERT_NE(sel, nullptr);
  // The result is the world before the first locked one. 1,1,0 gives the second. In 1,0,1 the open
  // third world lies behind a gap and does not count, which gives the first. 0,1,1 also gives the
  // first, though it is locked.
  struct Case {
    int u1, u2, u3, wantId;
  } cases[] = {{1, 1, 0, 2}, {1, 1, 1, 0}, {0, 1, 1, 1}, {1, 0, 1, 1}};  // 0: the last world
  for (const Case& c : cases) {
    holder->creatures[0]->isUnlocked->SetValue(c.u1);
    holder->creatures[1]->isUnlocked->SetValue(c.u2);
    holder->creatures[2]->isUnlocked->SetValue(c.u3);
    // Worlds past the third follow u3, so 1,1,1 means that all are open and the last of the holder
    // is expected.
    for (size_t i = 3; i < holder->creatures.size(); ++i) holder->creatures[i]->isUnlocked->SetValue(c.u3);
    if (c.wantId == 0) {
      EXPECT_EQ(sel->GetLastUnlockedLevel(), holder->creatures.back());
      continue;
    }
    EXPECT_EQ(sel->GetLastUnlockedLevel()->ID, c.wantId) << c.u1 << c.u2 << c.u3;
  }
}

TEST_F(MenuScene, WorldsUnlockByMissionsOrTheDebugFlag) {
  auto* holder = get<CreatureHolder>("WorldHolder");
  CreatureInformation* w2 = holder->creatures[1];
  ASSERT_EQ(w2->numberofMissionsToUnlock, 3);
  // Two of three is one short, and three meets the requirement exactly.
  missions(2)->SetValue(2);
  holder->UpdateUnlockState();
  EXPECT_FALSE(w2->IsUnlocked());
  missions(2)->SetValue(3);
  holder->UpdateUnlockState();
  EXPECT_TRUE(w2->IsUnlocked());
  // Back to 0, so the missions no longer open the world and the checks below see the flags alone.
  // It also shows that the state is worked out anew on each update: a world once open can lock
  // again.
  missions(2)->SetValue(0);
  w2->forceUnlock = true;
  holder->UpdateUnlockState();  // the debug flag (off) overrides a design-time force
  EXPECT_FALSE(w2->IsUnlocked());
  unlockAll()->SetValue(true);
  holder->UpdateUnlockState();
  EXPECT_TRUE(w2->IsUnlocked());
}

// Each world asks for more: the three missions of World 1 open World 2, not yet World 3.
TEST_F(MenuScene, WorldThreeStaysLockedWhenWorldTwoUnlocks) {
  auto* holder = get<CreatureHolder>("WorldHolder");
  CreatureInformation* w2 = holder->creatures[1];
  CreatureInformation* w3 = holder->creatures[2];
  // Guards the premise: with equal requirements in the content, the two worlds would open together
  // and the test would say nothing.
  ASSERT_GT(w3->numberofMissionsToUnlock, w2->numberofMissionsToUnlock);
  for (const char* m : {"World1MissionKillsCompleted", "World1MissionScoreCompleted", "World1MissionComboCompleted"})
    get<PlayerPrefBoolVariable>(m)->SetValue(true);
  // The mission flags are set first and no update is called here, so opening the menu has to bring
  // the unlock states up to date.
  OpenMenu();
  EXPECT_EQ(holder->GetNumberOfCompletedMissions(), 3);
  EXPECT_TRUE(w2->IsUnlocked());
  EXPECT_FALSE(w3->IsUnlocked());
  levelSelect->Right();
  seconds(1);
  EXPECT_FALSE(findIn("MainMenu", "Canvas/LevelSelect/Page/Locked")->activeSelf());
  levelSelect->Right();
  seconds(1);
  ASSERT_EQ(levelSelect->currentCreature(), w3);
  EXPECT_TRUE(findIn("MainMenu", "Canvas/LevelSelect/Page/Locked")->activeSelf());
  // Three missions done, over whatever the third world's content requires.
  const std::string need = "3/" + std::to_string(w3->numberofMissionsToUnlock);
  EXPECT_NE(findIn("MainMenu", "Canvas/LevelSelect/Page/Locked/Required")->getComponent<Label>()->text.find(need),
            std::string::npos);
}

// The world's icon carries one marker per mission and each mission slot one more, in the look of its
// state (to do, to claim, claimed); a claim relooks them at once, and the fourth of each stays hidden.
TEST_F(MenuScene, MissionMarkersShowEachMissionsState) {
  // Puts the three missions in three different states: kills completed but not claimed, score
  // completed and claimed, combo untouched.
  get<PlayerPrefBoolVariable>("World1MissionKillsCompleted")->SetValue(true);
  get<PlayerPrefBoolVariable>("World1MissionScoreCompleted")->SetValue(true);
  get<PlayerPrefBoolVariable>("World1MissionScoreClaimed")->SetValue(true);
  OpenMenu();
  // Names a marker's state by the sprite it shows now. The sprite is compared with all those of
  // each look, since an animated marker may be at any of them. "?" means that it matches none, and
  // fails the comparison.
  auto lookOf = [&](Entity* marker) -> std::string {
    Sprite* shown = marker->getComponent<Image>()->sprite;
    for (const char* name : {"MapMarkerToDo", "MapMarkerToClaim", "MapMarkerClaimed"})
      for (Sprite* s : get<AnimationSettings>(name)->GetSprites())
        if (s == shown) return name;
    return "?";
  };
  // The icon is a child placed on the page for the world shown, so it is fetched again after
  // paging further down.
  Entity* icon = findIn("MainMenu", "Canvas/LevelSelect/Page/Icon")->children().front();
  Entity* slots = findIn("MainMenu", "Canvas/LevelSelect/Page/Missions");
  ASSERT_NE(icon->getComponent<MapIconsUpdate>(), nullptr);
  const char* want[] = {"MapMarkerToClaim", "MapMarkerClaimed", "MapMarkerToDo"};
  for (int i = 0; i < 3; ++i) {
    Entity* onIcon = icon->findChild("Marker" + std::to_string(i));
    Entity* inSlot = slots->findChild("Row" + std::to_string(i) + "/Marker");
    ASSERT_TRUE(onIcon && inSlot) << i;
    EXPECT_TRUE(onIcon->activeSelf()) << i;
    EXPECT_EQ(lookOf(onIcon), want[i]) << i;
    EXPECT_EQ(lookOf(inSlot), want[i]) << i;
  }
  EXPECT_FALSE(icon->findChild("Marker3")->activeSelf());
  EXPECT_FALSE(slots->findChild("Row3")->activeSelf());
  // Claims the kills mission, the one in state "to claim". The icon and the slot must both change,
  // although the press was in the slot.
  click("Canvas/LevelSelect/Page/Missions/Row0/Claim");
  frames(1);
  EXPECT_EQ(lookOf(icon->findChild("Marker0")), "MapMarkerClaimed");
  EXPECT_EQ(lookOf(slots->findChild("Row0/Marker")), "MapMarkerClaimed");
  // A world without missions shows no markers.
  levelSelect->Left();
  seconds(1);
  Entity* bossIcon = findIn("MainMenu", "Canvas/LevelSelect/Page/Icon")->children().front();
  EXPECT_EQ(bossIcon->findChild("Marker0"), nullptr);
}

// On a locked page PLAY looks off and neither a press on it nor a scripted click starts anything.
TEST_F(MenuScene, PlayOnALockedWorldLooksOffAndDoesNothing) {
  get<StringVariable>("SceneToLoad")->SetValue("");
  OpenMenu();
  levelSelect->Right();
  seconds(1);
  ASSERT_FALSE(levelSelect->currentCreature()->IsUnlocked());
  Entity* play = findIn("MainMenu", "Canvas/Play");
  auto* button = play->getComponent<Button>();
  EXPECT_FALSE(button->isInteractable());
  // The button's disabled tint has to reach its text too, not just the button's own state.
  EXPECT_LT(play->findChild("Text")->getComponent<Label>()->stateTint().a, 1);
  EXPECT_LT(findIn("MainMenu", "Canvas/LevelSelect/Page/Icon")->getComponent<FadeGroup>()->alpha, 1);  // dimmed
  // A real pointer press and the scripted click() take different ways to the button, so both are
  // tried on the locked page.
  input.scripted().press({270, 715});  // over PLAY
  frames(2);
  input.scripted().release();
  frames(2);
  click("Canvas/Play");
  // Leaves time for a wrongly started change of scene to show before the checks.
  seconds(2);
  EXPECT_EQ(get<StringVariable>("SceneToLoad")->value, "");
  EXPECT_EQ(engine.scene("Round"), nullptr);
  // Back on an open world it plays.
  levelSelect->Left();
  seconds(1);
  // The same button pointer as before: paging changes PLAY's state and does not rebuild it.
  EXPECT_TRUE(button->isInteractable());
  EXPECT_FLOAT_EQ(play->findChild("Text")->getComponent<Label>()->stateTint().a, 1);
  input.scripted().press({270, 715});
  frames(2);
  input.scripted().release();
  seconds(3);
  EXPECT_NE(engine.scene("Round"), nullptr);
}

TEST_F(MenuScene, AnUnknownWorldIdIsRefusedAndAStoredOneFallsBack) {
  OpenMenu();
  CreatureSelectorHandler* sel = CreatureSelectorHandler::instance();
  // The setter refuses an id that no world has and keeps the old selection.
  sel->SetSelectedCreature(99);
  EXPECT_EQ(selectedId()->LatestValue(), 1);
  // Writing the variable directly goes around that refusal. GetSelectedCreature() then has to fall
  // back to the first world instead of returning null.
  selectedId()->SetValue(99);  // an old save
  ASSERT_NE(sel->GetSelectedCreature(), nullptr);
  EXPECT_EQ(sel->GetSelectedCreature()->ID, 1);
}

// ------------------------------------------------------------------ spending stat points

TEST_F(MenuScene, OneStatDialogAtATimeAndThePointCheckedAgainAtYes) {
  profile->availablePoints->SetValue(1);
  OpenMenu();
  // LevelUp() returns whether it opened a dialog. Both calls come in the same frame, so the second
  // must be refused at once, without waiting for the first dialog to be set up.
  EXPECT_TRUE(levelUp->LevelUp(ePlayerStats::STAMINA));
  EXPECT_FALSE(levelUp->LevelUp(ePlayerStats::SPEED));  // a second dialog cannot spend the same point
  frames(1);
  EXPECT_EQ(engine.findComponents<AcceptPopUpController>().size(), 1u);
  answer(true);
  // The point goes to the stat first asked for, and the refused SPEED question leaves no trace.
  EXPECT_EQ(profile->StoredStaminaStat(), 1);
  EXPECT_EQ(profile->StoredSpeedStat(), 0);
  EXPECT_EQ(profile->StoredAvailablePoints(), 0);
  EXPECT_EQ(dialog(), nullptr);

  // The point goes while the question is open: yes spends nothing and the points stay at 0.
  profile->availablePoints->SetValue(1);
  ASSERT_TRUE(levelUp->LevelUp(ePlayerStats::HEALTH));
  profile->availablePoints->SetValue(0);
  // Without the second check at yes, health would rise to 1 for a point that is gone, and the
  // points would fall to -1.
  answer(true);
  EXPECT_EQ(profile->StoredHealthStat(), 0);
  EXPECT_EQ(profile->StoredAvailablePoints(), 0);
}

TEST_F(MenuScene, APlusPressCountsOnlyWhenAnsweredYes) {
  profile->availablePoints->SetValue(2);
  OpenMenu();
  click("Canvas/ProfileButton");
  auto rows = engine.findComponents<PlayerLevelUpShowCurrentStatLevel>();
  // All three stat rows share one component type, so the row is picked by its stat and not by its
  // order.
  PlayerLevelUpShowCurrentStatLevel* speed = nullptr;
  for (auto* r : rows)
    if (r->stat == ePlayerStats::SPEED) speed = r;
  ASSERT_NE(speed, nullptr);
  click("Canvas/Profile/Speed/Plus");
  answer(false);
  // The amount used is counted at yes and not at the press. A no leaves it at 0, which also keeps
  // minus disabled.
  EXPECT_EQ(speed->statsAmountUsed, 0);
  EXPECT_FALSE(speed->minusButton.get()->interactable);
  EXPECT_EQ(profile->StoredAvailablePoints(), 2);

  click("Canvas/Profile/Speed/Plus");
  answer(true);
  click("Canvas/Profile/Speed/Plus");
  answer(true);
  EXPECT_EQ(speed->statsAmountUsed, 2);
  EXPECT_EQ(profile->StoredSpeedStat(), 2);
  EXPECT_EQ(profile->StoredAvailablePoints(), 0);
  // Minus takes a point back at once, with no question to answer: 2 used becomes 1, the stored
  // stat drops to 1 and one point is free again.
  click("Canvas/Profile/Speed/Minus");
  EXPECT_EQ(speed->statsAmountUsed, 1);
  EXPECT_EQ(profile->StoredSpeedStat(), 1);
  EXPECT_EQ(profile->StoredAvailablePoints(), 1);
  EXPECT_EQ(speed->statAddLevel.get()->text, "+1");
}

TEST_F(MenuScene, ExperienceBoughtWithExactlyThePriceAndTheRefund) {
  auto* dna = get<CoinManager>("DNAWallet");
  auto* bits = get<CoinManager>("BitsWallet");
  OpenMenu();
  click("Canvas/ProfileButton");
  auto* buyer = engine.findComponent<ExpBuyer>();
  ASSERT_NE(buyer, nullptr);
  // Exactly the price, the lowest balance that still buys.
  dna->collectedCoins->SetValue(buyer->price);
  // At rank 0 any experience ranks up for free. From rank 1 the bought amount can be read back
  // unchanged.
  profile->currentRank->SetValue(1);
  buyer->BuyExp();
  EXPECT_EQ(dna->CollectedCoins(), 0);
  EXPECT_FLOAT_EQ(profile->StoredTotalExp(), static_cast<float>(buyer->exp));
  buyer->BuyExp();  // nothing left: nothing changes
  EXPECT_EQ(dna->CollectedCoins(), 0);
  EXPECT_FLOAT_EQ(profile->StoredTotalExp(), static_cast<float>(buyer->exp));

  profile->staminaStat->SetValue(2);
  profile->speedStat->SetValue(3);
  profile->healthStat->SetValue(1);
  profile->availablePoints->SetValue(4);
  auto* refund = engine.findComponent<ReinitiateStats>();
  // The refund costs 100 Bits, so at 99 nothing may change: the 4 points stay 4.
  bits->collectedCoins->SetValue(99);
  refund->ReinitStats();
  EXPECT_EQ(profile->StoredAvailablePoints(), 4);
  bits->collectedCoins->SetValue(100);
  refund->ReinitStats();
  EXPECT_EQ(bits->CollectedCoins(), 0);
  // The 2 + 3 + 1 points spent come back on top of the 4 still free, which makes 10.
  EXPECT_EQ(profile->StoredAvailablePoints(), 10);
  EXPECT_EQ(profile->StoredStaminaStat() + profile->StoredSpeedStat() + profile->StoredHealthStat(), 0);
}

TEST_F(MenuScene, ARevivedRoundsSecondAwardPaysOnlyWhatIsNew) {
  OpenMenu();
  Entity* e = engine.scene("MainMenu")->roots().front();
  // The award is put on an arbitrary menu entity and its fields are filled by hand, since just
  // Load() is tested here and no end screen is needed.
  auto* award = e->addComponent<AddPlayerExperience>();
  award->overallScore = get<FloatVariable>("OverallScore");
  award->expWon = get<IntVariable>("ExpWon");
  award->playerInformation = profile;
  award->hasRevived = get<BoolVariable>("HasRevived");
  award->expPaidThisRound = get<IntVariable>("ExpPaidThisRound");
  profile->currentRank->SetValue(5);  // no rank-up in the way
  award->hasRevived->SetValue(false);
  // The fraction is dropped: 300.7 pays 300.
  award->overallScore->SetValue(300.7f);
  award->Load();
  EXPECT_FLOAT_EQ(profile->StoredTotalExp(), 300);
  award->hasRevived->SetValue(true);
  // The score after a revive covers the whole round, and 300 of it has been paid. The second award
  // is 450 - 300 = 150, which brings the total to 450 and not 750.
  award->overallScore->SetValue(450);
  award->Load();
  EXPECT_FLOAT_EQ(profile->StoredTotalExp(), 450);
  EXPECT_EQ(award->expWon->value, 150);
  award->hasRevived->SetValue(false);  // the next round pays in full again
  award->overallScore->SetValue(100);
  award->Load();
  // 450 and the new round's full 100. Were the amount paid before still taken off, the total would
  // stay at 450.
  EXPECT_FLOAT_EQ(profile->StoredTotalExp(), 550);
}

TEST_F(MenuScene, LeavingTheMenuKeepsOtherExperienceListeners) {
  int heard = 0;
  // The subscription is held in a local for the whole test, so it lasts through both scene
  // changes.
  Subscription mine = profile->OnExpGained.add([&heard] { ++heard; });
  OpenMenu();
  click("Canvas/ProfileButton");  // the stat controls subscribe when the profile opens
  ASSERT_EQ(engine.findComponents<ProfileStatController>().size(), 3u);
  Open();  // the menu and its stat controls go
  profile->AddExp(10);
  // One call means two things: the menu's controls took away their own subscriptions and not this
  // one, and it was not registered twice.
  EXPECT_EQ(heard, 1);
}

TEST_F(MenuScene, TheMenuBarAtRankZeroStaysDefined) {
  OpenMenu();
  auto* bar = engine.findComponent<ExperianceBarFillInFromLevelUp>();
  ASSERT_NE(bar, nullptr);
  seconds(1);
  Image* fill = bar->fillImage.get();
  ASSERT_NE(fill, nullptr);
  // Rank 0 requires 0 experience, so a plain division for the bar would be 0/0 and give a value
  // that is not a number.
  EXPECT_TRUE(std::isfinite(fill->fillAmount));
  EXPECT_FLOAT_EQ(fill->fillAmount, 0);
}

TEST_F(MenuScene, TheMenuShowsTheLastAwardsRankUps) {
  profile->AddExp(700);  // rank 0 -> 1 (free) -> 2 (500), 200 left
  ASSERT_EQ(profile->LevelsWon(), 2);
  // The bar replays the last award, so it needs the amount won as well as the profile after the
  // award.
  get<IntVariable>("ExpWon")->SetValue(700);
  OpenMenu();
  auto* bar = engine.findComponent<ExperianceBarFillInFromLevelUp>();
  ASSERT_NE(bar, nullptr);
  // The replay starts at the rank before the award, 2 - 2 = 0, and climbs to 2. The bar then
  // stands at 200 of the 2000 that rank 2 requires, a tenth.
  EXPECT_EQ(bar->shownLevel, 0);
  seconds(3);
  EXPECT_EQ(bar->shownLevel, 2);
  EXPECT_TRUE(bar->levelUpInfo.get()->activeSelf());
  EXPECT_NEAR(bar->fillImage.get()->fillAmount, 200.0f / 2000.0f, 1e-3f);
}

// ------------------------------------------------------------------ skins

TEST_F(MenuScene, ASkinBoughtWithExactlyItsPriceIsWornInTheNextRound) {
  auto* bits = get<CoinManager>("BitsWallet");
  auto* holder = get<SkinHolder>("SkinHolder");
  ASSERT_GE(holder->Length(), 4);
  OpenMenu();
  click("Canvas/SkinsButton");
  auto* select = engine.findComponent<SkinSelectController>();
  auto* buy = engine.findComponent<BuySkinButton>();
  ASSERT_TRUE(select && buy);
  // Moves from the worn skin to the next one, which SetUp() left locked.
  select->Next();
  SkinInformationHolder* skin = select->GetSelectedSkinInformation();
  ASSERT_FALSE(skin->IsUnlocked());
  ASSERT_GT(skin->price, 0);
  bits->collectedCoins->SetValue(skin->price);
  buy->Buy();
  frames(1);
  answer(true);
  EXPECT_EQ(bits->CollectedCoins(), 0);
  EXPECT_TRUE(skin->IsUnlocked());
  EXPECT_EQ(pref("ChosenSkin")->LatestValue(), skin->id);
  // The profile button shows the skin worn now.
  frames(1);
  Entity* picture = findIn("MainMenu", "Canvas/ProfileButton/Skin");
  ASSERT_EQ(picture->children().size(), 1u);
  // A throwaway copy of the skin's faded picture supplies the expected sprite. It is destroyed
  // after the comparison so that it does not stay in the scene.
  Entity* faded = instantiate(skin->fadedRenderer, Vec3{}, 0);
  ASSERT_NE(faded, nullptr);
  EXPECT_EQ(picture->children().front()->getComponent<Image>()->sprite, faded->getComponent<Image>()->sprite);
  faded->destroy();
  // The round's creature takes the skin's look.
  Open();
  Entity* body = find("Player/Body");
  ASSERT_NE(body, nullptr);
  Entity* look = instantiate(skin->renderer, Vec3{}, 0);
  ASSERT_NE(look, nullptr);
  // The colour is copied out before the copy is destroyed, since the component goes with its
  // entity.
  const Color want = look->findChild("Body")->getComponent<ShapeRenderer>()->outlineColor;
  look->destroy();
  const Color got = body->getComponent<ShapeRenderer>()->outlineColor;
  EXPECT_FLOAT_EQ(got.r, want.r);
  EXPECT_FLOAT_EQ(got.g, want.g);
}

TEST_F(MenuScene, ASecondSkinDialogCannotSpendAndTheBalanceIsCheckedAgainAtYes) {
  auto* bits = get<CoinManager>("BitsWallet");
  OpenMenu();
  click("Canvas/SkinsButton");
  auto* select = engine.findComponent<SkinSelectController>();
  auto* buy = engine.findComponent<BuySkinButton>();
  select->Next();
  SkinInformationHolder* skin = select->GetSelectedSkinInformation();
  bits->collectedCoins->SetValue(skin->price);
  // The balance covers the price when the question opens, so it is the check at yes that has to
  // refuse later.
  buy->Buy();
  buy->Buy();  // one question at a time
  frames(1);
  EXPECT_EQ(engine.findComponents<AcceptPopUpController>().size(), 1u);
  bits->collectedCoins->SetValue(skin->price - 1);  // spent elsewhere while the question was open
  answer(true);
  // One Bit short, so yes takes nothing, unlocks nothing and leaves the worn skin as it was.
  EXPECT_EQ(bits->CollectedCoins(), skin->price - 1);
  EXPECT_FALSE(skin->IsUnlocked());
  EXPECT_EQ(pref("ChosenSkin")->LatestValue(), 0);
}

TEST_F(MenuScene, SkinPagingWrapsAndSettingsOfAnUnknownIdChangeTheFirstSkin) {
  auto* holder = get<SkinHolder>("SkinHolder");
  OpenMenu();
  click("Canvas/SkinsButton");
  auto* select = engine.findComponent<SkinSelectController>();
  ASSERT_EQ(select->currentSkinID, holder->Item(0)->id);
  // Prev from the first skin goes to the last and Next returns to the first, so both ends wrap.
  // The further Next is an ordinary step.
  select->Prev();
  EXPECT_EQ(select->currentSkinID, holder->Item(holder->Length() - 1)->id);
  select->Next();
  EXPECT_EQ(select->currentSkinID, holder->Item(0)->id);
  select->Next();
  EXPECT_EQ(select->currentSkinID, holder->Item(1)->id);

  SkinInformationHolder* first = holder->Item(0);
  const int price = first->price;
  const std::string name = first->skinName;
  VMRemoteConfig::SkinSettings settings;
  // No skin has id 99, so the entry falls to the first skin of the holder.
  settings.info.push_back({99, "RENAMED", 42});
  SkinRemoteConfig::Apply(*holder, settings);
  EXPECT_EQ(first->price, 42);
  EXPECT_EQ(first->skinName, "RENAMED");
  // Puts the first skin's price and name back, which SetUp() does not do.
  first->FillFromRemoteConfig(price, name);
}

// The first start offers one skin for free: the one picked is owned and worn, nothing else is, no Bits
// move, and the offer does not come back (neither on the same screen nor at the next menu).
TEST_F(MenuScene, TheFirstStartsFreePickGrantsExactlyTheChosenSkinOnce) {
  // Takes back the fixture's "already picked" before the menu opens, so the menu makes the offer.
  pref("HasSelectedSkinBefore")->SetValue(0);
  auto* holder = get<SkinHolder>("SkinHolder");
  auto* bits = get<CoinManager>("BitsWallet");
  // With an empty wallet, a pick that charged anything could not go through unnoticed.
  bits->collectedCoins->SetValue(0);
  OpenMenu();
  // The menu offers it beside SKINS without covering anything.
  Entity* pick = findIn("MainMenu", "Canvas/FirstSkinPick");
  ASSERT_NE(pick, nullptr);
  EXPECT_FALSE(pick->activeInHierarchy());
  Entity* offer = findIn("MainMenu", "Canvas/SkinsButton/FreeSkin");
  ASSERT_TRUE(offer->activeInHierarchy());
  click("Canvas/SkinsButton/FreeSkin");
  ASSERT_TRUE(pick->activeInHierarchy());
  SkinSelectController* screen = pick->getComponent<SkinSelectController>();
  // On this screen a locked skin may be confirmed without buying it, which is what makes the pick
  // free. The checks after the pick show that this allowance ends with it.
  ASSERT_TRUE(screen->skipUnlockedCheck);
  click("Canvas/FirstSkinPick/Row/Gold");
  EXPECT_EQ(screen->currentSkinID, 3);
  EXPECT_TRUE(findIn("MainMenu", "Canvas/FirstSkinPick/Take")->activeSelf());
  EXPECT_FALSE(findIn("MainMenu", "Canvas/FirstSkinPick/Row/Gold/Lock")->activeSelf());  // no lock on offer
  click("Canvas/FirstSkinPick/Take");
  frames(1);
  EXPECT_FALSE(pick->activeSelf());
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_EQ(pref("ChosenSkin")->LatestValue(), 3);
  EXPECT_EQ(pref("HasSelectedSkinBefore")->LatestValue(), 1);
  EXPECT_EQ(bits->CollectedCoins(), 0);
  for (SkinInformationHolder* skin : holder->skins)
    EXPECT_EQ(skin->IsUnlocked(), skin->id == 0 || skin->id == 3) << skin->id;
  // The screen's offer is spent: another skin is not confirmed for free.
  screen->Show(1);
  screen->Confirm();
  EXPECT_FALSE(holder->GetSkinInformationHolder(1)->IsUnlocked());
  EXPECT_EQ(pref("ChosenSkin")->LatestValue(), 3);
  // The next menu offers no pick, and the screen closes at once if something opens it.
  OpenMenu();
  // Looked up again because the second OpenMenu() replaced the scene that `pick` and `offer`
  // belonged to.
  EXPECT_FALSE(findIn("MainMenu", "Canvas/SkinsButton/FreeSkin")->activeSelf());
  findIn("MainMenu", "Canvas/FirstSkinPick")->setActive(true);
  // The screen closes itself within a frame of being switched on.
  frames(1);
  EXPECT_FALSE(findIn("MainMenu", "Canvas/FirstSkinPick")->activeSelf());
  EXPECT_FALSE(holder->GetSkinInformationHolder(1)->IsUnlocked());
}

// A player who came through the tutorial meets the free pick right after the menu's welcome.
TEST_F(MenuScene, TheFreePickFollowsTheMenusWelcomeAfterTheTutorial) {
  pref("HasSelectedSkinBefore")->SetValue(0);
  // The three values together make a player fresh from the tutorial: one game played, the menu's
  // welcome not seen and the free skin not taken.
  pref("HasPlayedOnce")->SetValue(1);
  pref("HasSeenMenuTutorial")->SetValue(0);
  OpenMenu();
  Entity* pick = findIn("MainMenu", "Canvas/FirstSkinPick");
  EXPECT_FALSE(pick->activeSelf());
  // Taps through the welcome, however many pages it has, until its entity is gone. The limit of 40
  // rounds of half a second keeps a stuck dialog from hanging the test, and the ASSERT below tells
  // that case apart. A round may find no dialog, hence the null check.
  for (int i = 0; i < 40 && findIn("MainMenu", "Canvas/MenuWelcome"); ++i) {
    if (DialogController* d = engine.findComponent<DialogController>()) d->OnClick();
    seconds(0.5f);
  }
  ASSERT_EQ(findIn("MainMenu", "Canvas/MenuWelcome"), nullptr) << "the welcome was tapped through";
  EXPECT_TRUE(pick->activeSelf());
}

// The skin buttons: a press shows that skin, a lock sits on the skins not owned, the worn one is
// marked, and BUY is off while the Bits do not reach the price.
TEST_F(MenuScene, SkinButtonsShowLocksTheWornMarkAndAnAffordableBuy) {
  auto* bits = get<CoinManager>("BitsWallet");
  auto* holder = get<SkinHolder>("SkinHolder");
  bits->collectedCoins->SetValue(0);
  OpenMenu();
  click("Canvas/SkinsButton");
  // Found by path because the first-start pick uses the same component, and a search by type could
  // return that screen.
  auto* screen = findIn("MainMenu", "Canvas/Skins")->getComponent<SkinSelectController>();
  EXPECT_EQ(screen->selectors.size(), 4u);
  EXPECT_TRUE(findIn("MainMenu", "Canvas/Skins/Row/Mint/Worn")->activeSelf());
  EXPECT_FALSE(findIn("MainMenu", "Canvas/Skins/Row/Mint/Lock")->activeSelf());
  EXPECT_TRUE(findIn("MainMenu", "Canvas/Skins/Row/Ember/Lock")->activeSelf());
  click("Canvas/Skins/Row/Ember");
  // Gives the highlights time to fade fully over to the pressed skin before their alpha is
  // compared with 1 and 0.
  seconds(0.5f);
  SkinInformationHolder* ember = holder->GetSkinInformationHolder(1);
  EXPECT_EQ(screen->currentSkinID, 1);
  EXPECT_FLOAT_EQ(findIn("MainMenu", "Canvas/Skins/Row/Ember/Highlight")->getComponent<FadeGroup>()->alpha, 1);
  EXPECT_FLOAT_EQ(findIn("MainMenu", "Canvas/Skins/Row/Mint/Highlight")->getComponent<FadeGroup>()->alpha, 0);
  Button* buy = findIn("MainMenu", "Canvas/Skins/Buy")->getComponent<Button>();
  EXPECT_FALSE(buy->isInteractable());
  click("Canvas/Skins/Buy");
  EXPECT_EQ(dialog(), nullptr);  // an unaffordable buy asks nothing
  // One Bit short and then the exact price, to pin the point at which BUY turns on. The button
  // follows the wallet on the next frame, without the screen being opened again.
  bits->collectedCoins->SetValue(ember->price - 1);
  frames(1);
  EXPECT_FALSE(buy->isInteractable());
  bits->collectedCoins->SetValue(ember->price);
  frames(1);
  EXPECT_TRUE(buy->isInteractable());
  click("Canvas/Skins/Buy");
  answer(true);
  EXPECT_TRUE(ember->IsUnlocked());
  EXPECT_EQ(bits->CollectedCoins(), 0);
  EXPECT_FALSE(findIn("MainMenu", "Canvas/Skins/Row/Ember/Lock")->activeSelf());
  // Buying also puts the skin on, so the mark moves from Mint to Ember.
  EXPECT_TRUE(findIn("MainMenu", "Canvas/Skins/Row/Ember/Worn")->activeSelf());
  EXPECT_FALSE(findIn("MainMenu", "Canvas/Skins/Row/Mint/Worn")->activeSelf());
}

// The profile's buys are off while their wallet cannot pay.
TEST_F(MenuScene, ProfileBuysAreOffWhileTheWalletCannotPay) {
  auto* dna = get<CoinManager>("DNAWallet");
  auto* bits = get<CoinManager>("BitsWallet");
  OpenMenu();  // (a first start's DNA gift comes with it)
  // Set after the menu has opened, as the gift would otherwise change the amount. One wallet is
  // one short while the other has exactly its price of 100, and the second half swaps them round
  // at 50 and 99. Each button so has to follow its own wallet.
  dna->collectedCoins->SetValue(49);
  bits->collectedCoins->SetValue(100);
  click("Canvas/ProfileButton");
  Button* buyExp = findIn("MainMenu", "Canvas/Profile/BuyExp")->getComponent<Button>();
  Button* refund = findIn("MainMenu", "Canvas/Profile/Refund")->getComponent<Button>();
  EXPECT_FALSE(buyExp->isInteractable());
  EXPECT_TRUE(refund->isInteractable());
  dna->collectedCoins->SetValue(50);
  bits->collectedCoins->SetValue(99);
  frames(1);
  EXPECT_TRUE(buyExp->isInteractable());
  EXPECT_FALSE(refund->isInteractable());
}

// A world whose missions change weekly shows the days until they do (7 on a Monday, 1 on a Sunday);
// the others show no such line.
TEST_F(MenuScene, WeeklyMissionsShowTheDaysUntilNextMonday) {
  // Indexed by weekday with Sunday as 0. A Monday counts to the next one and gives 7, not 0.
  const int want[] = {1, 7, 6, 5, 4, 3, 2};  // Sunday .. Saturday
  for (int day = 0; day < 7; ++day) EXPECT_EQ(LevelSelectController::DaysUntilNextMonday(day), want[day]) << day;
  ManualClock clock(fromDateTime({2026, 12, 29, 10, 0, 0}));  // a Tuesday
  // The engine keeps a pointer to this local clock, so it has to be taken out again before the
  // test ends.
  engine.system<WallClock>().use(&clock);
  auto* holder = get<CreatureHolder>("WorldHolder");
  CreatureInformation* weekly = holder->creatures[0];
  // Set before the menu opens, as the first page is built then. It is put back at the end, since
  // the flag belongs to the world's data and not to the scene.
  weekly->hasRandomMissions = true;
  OpenMenu();
  FadeGroup* group = findIn("MainMenu", "Canvas/LevelSelect/TimeLeft")->getComponent<FadeGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 1);
  const std::string text = findIn("MainMenu", "Canvas/LevelSelect/TimeLeft")->getComponent<Label>()->text;
  // From a Tuesday it is six days to the next Monday, here across the end of the year.
  EXPECT_NE(text.find('6'), std::string::npos) << text;
  levelSelect->Right();
  seconds(1);
  // The next world has no weekly missions, so its page hides the line by fading it to 0.
  EXPECT_FLOAT_EQ(group->alpha, 0);
  weekly->hasRandomMissions = false;
  engine.system<WallClock>().use(nullptr);
}

}  // namespace
}  // namespace dl::test
