#pragma once
// The result screens' fillers: the counted-up overall score, the kills, the best combo, the world's
// mission progress, the new-record badge, the end reason and which buttons the selected world offers.
// The fillers are loaders of the end scene's synchronous chain, so they read the round's results after
// the score, the high score and the experience have been computed by the loaders before them.
#include <functional>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/data/BoundEvent.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class AudioEmitter;
class BoolVariable;
class CreatureInformation;
class Engine;
class FloatVariable;
class IntVariable;
class LocalizedFormattedTextFiller;

// Counts a score up on screen: only the last 200 points, one per frame, never past the score.
class LocalizedFormattedScoreIncrementor : public Component {
 public:
  Handle<LocalizedFormattedTextFiller> text;  // default: the filler on this entity
  int currentScore = 0;
  int endScore = 0;
  Handle<AudioEmitter> tickSound;  // a soft tick while counting (optional)
  int tickEveryFrames = 6;
  BoundEvent<> OnCountFinished;    // after the frame that shows the end score

  void ShowScore(float score);
  bool isCounting() const { return counting_.isRunning(); }
  // The first value shown for `endScore`: 200 below it, kept inside 0 ... endScore (a negative end
  // score has nothing to count and starts on itself).
  static int startFor(int endScore);
  static int wholeScore(float score);  // rounded down, kept in int range (not a number: 0)

 protected:
  void onDestroy() override;

 private:
  Routine count();
  void show(int v);
  RoutineHandle counting_;
};

// The victory screen, run by its chain after the score has been calculated.
class VictoryUIFiller : public Loader {
 public:
  FloatVariable* overallScore = nullptr;
  FloatVariable* numberOfCellsKilled = nullptr;
  IntVariable* comboMaxVar = nullptr;
  BoolVariable* hasBeatenHighscore = nullptr;
  Handle<LocalizedFormattedScoreIncrementor> overallScoreValueMesh;
  Handle<Label> cellsKilledValueMesh;
  Handle<Label> comboMaxValueMesh;
  Handle<Label> rewardProgressValueMesh;
  Handle<Entity> tutorialStatBar;
  Handle<Entity> newRecordObj;
  Handle<Entity> restartButton;
  Handle<Entity> continueButton;
  Handle<Entity> menuButton;
  BoolVariable* isPlayingTutorial = nullptr;
  Handle<Entity> gameInfo;
  Handle<Entity> tutorialEndScreen;
  BoundEvent<> OnNewRecord;  // the round set a new high score (the badge's sound)
  Handle<Label> worldNameMesh;  // the world just played (optional)

  bool Load() override;
};

// The game-over screen. A loader of its chain too, so that it shows this round's overall score.
class GameOverUIFiller : public Loader {
 public:
  BoolVariable* isTutorial = nullptr;
  BoolVariable* hasMinimumScore = nullptr;  // not read
  FloatVariable* overallScore = nullptr;
  FloatVariable* numberOfCellsKilled = nullptr;
  IntVariable* comboMaxVar = nullptr;
  FloatVariable* tutorialCompletionAmount = nullptr;
  Handle<LocalizedFormattedTextFiller> overallScoreValueMesh;
  Handle<Label> cellsKilledValueMesh;
  Handle<Label> comboMaxValueMesh;
  Handle<Label> tutorialCompletedValueMesh;
  Handle<Entity> tutorialStatBar;
  Handle<Entity> restartButton;  // shown by the world's flags, as on the victory screen
  Handle<Entity> menuButton;
  BoolVariable* hasBeatenHighscore = nullptr;  // a lost round can still set a high score
  Handle<Entity> newRecordObj;
  BoundEvent<> OnNewRecord;

  bool Load() override;
};

// Shows why the round ended: the clock ran out, or the creature died. Clears the flag for the next round.
class EndGameInterfaceTextController : public Component {
 public:
  BoolVariable* outOfTime = nullptr;
  Handle<Entity> timeText;
  Handle<Entity> deathText;

 protected:
  void onCreate() override;
};

// "Bits collected" on the result screen.
class BitsCollectedFiller : public Component {
 public:
  IntVariable* coinsCollected = nullptr;
  Handle<LocalizedFormattedTextFiller> textMeshLocalized;  // default: the filler on this entity

 protected:
  void onCreate() override;
};

// The world's missions as the result screen lists them: one line per mission ("done", or its progress),
// refreshed when the chain has recorded the round.
class ResultMissionList : public Loader {
 public:
  Handle<Label> textMesh;  // default: the Label on this entity
  Handle<Label> progressTextMesh;  // "<done> / <all>" (optional)
  Handle<Entity> group;            // hidden for a world without missions (optional)
  std::string doneColor = "#3dffb0";
  std::string toDoColor = "#8a93c9";
  std::string newColor = "#ffe45c";  // missions this round completed
  BoundEvent<> OnMissionCompleted;  // the round just recorded at least one mission as completed

  bool Load() override;
  static std::string Describe(const CreatureInformation& world, const std::string& doneColor,
                              const std::string& toDoColor, const std::string& newColor, int* justCompleted = nullptr);
};

// Where the chain hands the selected world's high score to the leaderboards. The games service installs
// its submitter with setLeaderboardSubmitter; without one nothing is sent (logged once per screen).
class LeaderboardSubmission : public Loader {
 public:
  using Submitter = std::function<void(CreatureInformation& world)>;
  bool Load() override;
  static void setLeaderboardSubmitter(Engine& engine, Submitter submit);
  static bool hasSubmitter(Engine& engine);
};

// "<done> / <all>" of a world's missions (stored completion).
std::string missionProgressText(const CreatureInformation& world);
// Whether the result screens offer retry and the menu; a world that allows neither still gets the
// menu, so no screen is left without a way out.
struct EndButtons {
  bool restart = true;
  bool menu = true;
};
EndButtons endButtonsFor(const CreatureInformation* world);

}  // namespace dl
