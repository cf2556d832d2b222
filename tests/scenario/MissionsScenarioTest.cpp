// Missions on the real round scene: kills counted once over a lost and a won round (an enemy that
// destroys itself is nobody's kill), a goal met in a lost round not carried to the next, and three
// completed missions unlocking the second world.
#include <any>

#include "game/HelperScripts/EventSystem/EventObjectScriptable.h"
#include "game/HelperScripts/EventSystem/Events.h"
#include "game/Objects/Missions/MissionSO.h"
#include "game/Objects/RoundFlow/GameManager.h"
#include "game/Objects/Units/DeathController.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

class Missions : public RoundScene {
 protected:
  void play(int world) {
    prefs.setInt("selectedCreatureID", world);
    Open();
  }
  GameManager* manager() { return find("Round")->getComponent<GameManager>(); }
  void kill(int n) {
    for (int i = 0; i < n; ++i)
      get<EventObjectScriptable>("OnEnemyKilled")->Call(std::any(TwoObject{Handle<Entity>(player), Handle<Entity>(player)}));
  }
  void selfDestruct(int n) {
    for (int i = 0; i < n; ++i) get<EventObjectScriptable>("OnEnemyKilled")->Call(std::any{});
  }
  void lose() {
    manager()->OnGameOver();
    frames(2);
  }
  void win() {
    manager()->ForceVictory();
    frames(2);
  }
  int stored(const char* key) { return prefs.getInt(key, 0); }  // never written: the default
};

TEST_F(Missions, ALostRoundThenAWonRoundCountEachKillOnce) {
  play(2);
  kill(5);
  selfDestruct(4);
  lose();
  EXPECT_EQ(stored("world2.missionKills.kills"), 0) << "a lost round stores no kills";

  play(2);
  kill(3);
  selfDestruct(2);
  win();
  EXPECT_EQ(stored("world2.missionKills.kills"), 3) << "only the won round's own kills, without self-destructions";
  win();  // the end fires again: nothing is counted twice
  EXPECT_EQ(stored("world2.missionKills.kills"), 3);

  play(2);
  kill(4);
  win();
  EXPECT_EQ(stored("world2.missionKills.kills"), 7) << "kills add up over won rounds";
  EXPECT_EQ(stored("world2.missionKills.completed"), 0);
}

TEST_F(Missions, AGoalMetInALostRoundIsNotRecordedAtTheNextWin) {
  play(1);
  get<FloatVariable>("CurrentScore")->SetValue(1000);
  auto* scoreMission = get<MissionGetPointsSO>("World1MissionScore");
  EXPECT_TRUE(scoreMission->missionSuccessful);
  lose();
  EXPECT_FALSE(scoreMission->missionIsActive) << "stopped at the lost round's end";

  play(1);  // the lost round's scene goes: its progress with it
  EXPECT_FALSE(scoreMission->missionSuccessful);
  win();
  EXPECT_EQ(stored("world1.missionScore.completed"), 0);
  EXPECT_EQ(stored("world2.isUnlocked"), 0);
}

TEST_F(Missions, ThreeCompletedMissionsUnlockTheSecondWorld) {
  EXPECT_EQ(stored("world2.isUnlocked"), 0);
  play(1);
  kill(25);
  get<FloatVariable>("CurrentCombo")->SetValue(3);
  get<FloatVariable>("CurrentScore")->SetValue(300);
  win();
  for (const char* key : {"world1.missionKills.completed", "world1.missionScore.completed", "world1.missionCombo.completed"})
    EXPECT_EQ(stored(key), 1) << key;
  EXPECT_EQ(stored("world2.missionsCompleted"), 3);
  EXPECT_EQ(stored("world2.isUnlocked"), 1);
  EXPECT_EQ(stored("world3.isUnlocked"), 0) << "the third world asks for more";

  // Completed missions no longer listen, and a later win keeps their stored progress.
  play(1);
  EXPECT_FALSE(get<MissionGetKillsSO>("World1MissionKills")->missionIsActive);
  kill(2);
  win();
  EXPECT_EQ(stored("world1.missionKills.kills"), 25);
  EXPECT_EQ(stored("world1.missionKills.completed"), 1);
}

TEST_F(Missions, ThePlayerMissionTextsAndProgress) {
  auto* kills = get<MissionGetKillsSO>("World1MissionKills");
  EXPECT_EQ(kills->GetDisplayText(), "Kill 25 enemies");
  EXPECT_EQ(kills->GetProgressString(), "0 / 25");
  EXPECT_EQ(get<MissionGetPointsSO>("World1MissionScore")->GetDisplayText(), "Score 300 points in a round");
}

TEST_F(Missions, ThePickUpAndNoDamageMissionsOfTheSplitBossWorld) {
  play(4);
  const int lostBefore = get<EventScriptable>("OnPlayerLostLife")->callCount;
  // Two real pick-ups struck by the creature, and one heart lost.
  for (float x : {-1.0f, 1.0f}) {
    Entity* p = instantiate(std::string("PickUpBits"), Vec3{x, 2, 0}, 0);
    ASSERT_NE(p, nullptr);
    frames(1);
    p->getComponent<DeathController>()->SetAlive(true);
    p->getComponent<DeathController>()->Kill(player);
  }
  death->OnLoseLife();
  EXPECT_EQ(get<EventScriptable>("OnPlayerLostLife")->callCount, lostBefore + 1) << "the lost heart is announced";
  win();
  EXPECT_EQ(stored("world4.missionPickUps.completed"), 1);
  EXPECT_EQ(stored("world4.missionNoDamage.completed"), 0) << "a heart was lost";

  play(4);
  win();
  EXPECT_EQ(stored("world4.missionNoDamage.completed"), 1) << "a won round without a lost heart";
}

TEST_F(Missions, AHeartLostWhileProtectedIsNotAnnounced) {
  play(1);
  auto* lost = get<EventScriptable>("OnPlayerLostLife");
  const int before = lost->callCount;
  death->OnLoseLife();
  death->OnLoseLife();  // within the protection after the first
  EXPECT_EQ(lost->callCount, before + 1);
}

TEST_F(Missions, ARevivedRoundCountsOnAndItsWinRecords) {
  play(2);
  kill(3);
  lose();
  kill(4);  // while the end screen shows: nobody's round
  // The revive, as the round's revive channel runs it.
  get<EventObjectScriptable>("OnRevive")->Call(std::any{});
  frames(2);
  ASSERT_EQ(state(), GameState::Planning);
  kill(2);
  get<FloatVariable>("CurrentScore")->SetValue(1000);
  win();
  EXPECT_EQ(stored("world2.missionKills.kills"), 5) << "the kills before the loss and after the revive";
  EXPECT_EQ(stored("world2.missionScore.completed"), 1) << "a goal met after the revive records at the win";
}

}  // namespace
}  // namespace dl::test
