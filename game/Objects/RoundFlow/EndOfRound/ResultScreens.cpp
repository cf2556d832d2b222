/*
 * Fills the widgets of the end-of-round screens from shared value variables and from the world
 * that roundCreature() returns. The loaders do their work in Load, the two plain components in
 * onCreate, and a missing variable or widget is replaced by a default or skipped rather than
 * stopping the screen. Both end screens take their buttons from endButtonsFor and their
 * whole-number score from wholeScore, so they agree on both. The victory score then counts up in a
 * routine that outlives the Load call, while the leaderboard step hands the world to a submitter
 * kept per engine.
 */
#include "game/Objects/RoundFlow/EndOfRound/ResultScreens.h"

#include <climits>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "game/HelperScripts/Presentation/Audio.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Objects/Missions/MissionSO.h"
#include "game/Objects/RoundFlow/Timer/RoundCreature.h"

namespace dl {

namespace {

// Gives the shortest decimal that reads back as the same float, so 12.5f becomes "12.5" without
// trailing zeros.
std::string number(float v) { return fmt::format("{}", v); }

// An empty handle is passed over, so a screen may leave out widgets it does not have.
void showIf(const Handle<Entity>& e, bool on) {
  if (Entity* x = e.get()) x->setActive(on);
}

void setLabel(const Handle<Label>& l, const std::string& text) {
  if (Label* x = l.get()) x->SetText(text);
}

// Entries that are null or not a MissionSO count in neither number: four assets, of which one is
// no mission and two are completed, give 2 with *all = 3. Pass null for `all` when only the
// completed count is wanted.
int completedMissions(const CreatureInformation& world, int* all) {
  int done = 0, count = 0;
  for (Asset* a : world.levelMissions) {
    auto* m = dynamic_cast<MissionSO*>(a);
    if (!m) continue;
    ++count;
    if (m->IsCompleted()) ++done;
  }
  if (all) *all = count;
  return done;
}

}  // namespace

std::string missionProgressText(const CreatureInformation& world) {
  int all = 0;
  int done = completedMissions(world, &all);
  return std::to_string(done) + " / " + std::to_string(all);
}

EndButtons endButtonsFor(const CreatureInformation* world) {
  EndButtons b;
  // Without a world the struct's defaults stand, so both buttons are shown.
  if (!world) return b;
  b.restart = world->canRestartLevel;
  b.menu = world->canReturnToMenu;
  if (!b.restart && !b.menu) {
    log::warn("World {} offers neither retry nor the menu after a round; the menu is shown", world->ID);
    b.menu = true;
  }
  return b;
}

// ------------------------------------------------------------------ LocalizedFormattedScoreIncrementor

int LocalizedFormattedScoreIncrementor::wholeScore(float score) {
  // NaN has to go first: it would fail both range checks below and reach the cast, which is
  // undefined for it.
  if (std::isnan(score)) return 0;
  // floor rounds towards minus infinity, so -2.5 becomes -3 where a bare cast would give -2.
  const float f = std::floor(score);
  // INT_MAX has no exact float and becomes 2147483648, so >= catches each float too large for an
  // int before the cast, which would be undefined.
  if (f >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (f <= static_cast<float>(INT_MIN)) return INT_MIN;
  return static_cast<int>(f);
}

int LocalizedFormattedScoreIncrementor::startFor(int end) {
  // The lower bound never passes the upper one: a negative end score starts (and stays) on itself.
  const int low = end < 0 ? end : 0;
  // Computed in long long because end - 200 would overflow an int near INT_MIN. An end of 1250
  // starts at 1050; 120 gives -80 and is raised to 0; -5 has low = -5 and starts at -5.
  const long long from = static_cast<long long>(end) - 200;
  return static_cast<int>(from < low ? low : from);
}

void LocalizedFormattedScoreIncrementor::ShowScore(float score) {
  endScore = wholeScore(score);
  currentScore = startFor(endScore);
  // A count still running is stopped before the new one starts, otherwise two routines would
  // advance the same currentScore.
  stopRoutine(counting_);
  counting_ = startRoutine(count());
}

void LocalizedFormattedScoreIncrementor::show(int v) {
  // The target is looked up in order: the assigned filler, a filler on this entity, then a plain
  // Label on it.
  LocalizedFormattedTextFiller* f = text.get();
  if (!f) f = getComponent<LocalizedFormattedTextFiller>();
  if (f) f->FormatText({std::to_string(v)});
  else if (Label* l = getComponent<Label>()) l->SetText(std::to_string(v));
}

Routine LocalizedFormattedScoreIncrementor::count() {
  int frame = 0;
  for (;;) {
    // The step comes before the display: with 1050 and 1250 the first pass shows 1051 and the
    // 200th shows 1250. When start and end are equal, the score is shown once and the count
    // finishes in that pass.
    if (currentScore < endScore) ++currentScore;
    show(currentScore);
    if (currentScore >= endScore) break;
    // The post-increment makes the first pass tick, then every tickEveryFrames-th one: passes 0,
    // 6, 12 with the default. Zero or less mutes the tick and also keeps the modulo from dividing
    // by zero. The final pass has already left the loop, so it makes no sound.
    if (tickEveryFrames > 0 && frame++ % tickEveryFrames == 0)
      if (AudioEmitter* s = tickSound.get()) s->PlayOnce();
    co_await NextFrame{};
  }
  OnCountFinished.invoke();
}

// The routine works on this component's members, so it must not run on after the component is
// gone.
void LocalizedFormattedScoreIncrementor::onDestroy() { stopRoutine(counting_); }

// ------------------------------------------------------------------ VictoryUIFiller

bool VictoryUIFiller::Load() {
  const float score = overallScore ? overallScore->value : 0.0f;
  log::info("Overall score {}", score);
  if (!overallScore) log::warn("VictoryUIFiller on {} has no overall score", entityName());

  const bool record = hasBeatenHighscore && hasBeatenHighscore->value;
  showIf(newRecordObj, record);
  // ShowScore only starts the count, so Load goes on and returns while the number is still
  // climbing.
  if (LocalizedFormattedScoreIncrementor* counter = overallScoreValueMesh.get()) counter->ShowScore(score);
  setLabel(cellsKilledValueMesh, number(numberOfCellsKilled ? numberOfCellsKilled->value : 0.0f));

  CreatureInformation* world = roundCreature();
  if (world) setLabel(rewardProgressValueMesh, missionProgressText(*world));
  else setLabel(rewardProgressValueMesh, "");
  setLabel(worldNameMesh, world ? localization(engine()).text(world->creatureName) : "");
  setLabel(comboMaxValueMesh, "x" + std::to_string(comboMaxVar ? comboMaxVar->value : 0));

  const EndButtons buttons = endButtonsFor(world);
  showIf(restartButton, buttons.restart);
  showIf(menuButton, buttons.menu);
  // A world that goes on to the menu anyway needs no Continue beside Menu.
  const bool continuesToMenu = world && (world->continueToMenu || !world->afterCreature);
  // Continue is hidden only when Menu is really there to replace it. A last world (no
  // afterCreature) that allows a restart but not the menu therefore keeps Continue.
  showIf(continueButton, !(continuesToMenu && buttons.menu));

  // One flag drives both objects in opposite ways, so the normal info and the tutorial ending are
  // not switched on together here.
  const bool tutorial = isPlayingTutorial && isPlayingTutorial->value;
  showIf(gameInfo, !tutorial);
  showIf(tutorialEndScreen, tutorial);
  // Fired after the labels and buttons are set, so listeners find the screen filled in, though the
  // score may still be counting.
  if (record) OnNewRecord.invoke();
  return true;
}

// ------------------------------------------------------------------ GameOverUIFiller

bool GameOverUIFiller::Load() {
  // The score appears at once here, without counting, but goes through the same wholeScore
  // rounding as on the victory screen.
  if (LocalizedFormattedTextFiller* f = overallScoreValueMesh.get())
    f->FormatText({std::to_string(LocalizedFormattedScoreIncrementor::wholeScore(overallScore ? overallScore->value : 0.0f))});
  setLabel(cellsKilledValueMesh, number(numberOfCellsKilled ? numberOfCellsKilled->value : 0.0f));
  setLabel(comboMaxValueMesh, "x" + std::to_string(comboMaxVar ? comboMaxVar->value : 0));
  setLabel(tutorialCompletedValueMesh, number(tutorialCompletionAmount ? tutorialCompletionAmount->value : 0.0f));
  showIf(tutorialStatBar, isTutorial && isTutorial->value);
  // A null world is fine here: endButtonsFor then offers both buttons.
  const EndButtons buttons = endButtonsFor(roundCreature());
  showIf(restartButton, buttons.restart);
  showIf(menuButton, buttons.menu);
  const bool record = hasBeatenHighscore && hasBeatenHighscore->value;
  showIf(newRecordObj, record);
  if (record) OnNewRecord.invoke();
  return true;
}

// ------------------------------------------------------------------ EndGameInterfaceTextController

void EndGameInterfaceTextController::onCreate() {
  // Both texts are hidden first, so the result does not depend on how the scene was saved.
  showIf(timeText, false);
  showIf(deathText, false);
  const bool time = outOfTime && outOfTime->value;
  // Death is the fallback: it is also shown when no outOfTime variable is assigned.
  showIf(time ? timeText : deathText, true);
  // Cleared only after the read above; the other way round the reason would be lost.
  if (outOfTime) outOfTime->SetValue(false);
}

// ------------------------------------------------------------------ BitsCollectedFiller

void BitsCollectedFiller::onCreate() {
  LocalizedFormattedTextFiller* f = textMeshLocalized.get();
  if (!f) f = getComponent<LocalizedFormattedTextFiller>();
  if (!f) {
    log::warn("BitsCollectedFiller on {} has no text to fill", entityName());
    return;
  }
  // Filled once at creation, so later changes of the variable do not reach this text.
  f->FormatText({std::to_string(coinsCollected ? coinsCollected->value : 0)});
}

// ------------------------------------------------------------------ ResultMissionList

std::string ResultMissionList::Describe(const CreatureInformation& world, const std::string& doneColor,
                                        const std::string& toDoColor, const std::string& newColor, int* justCompleted) {
  Localization& loc = localization(Engine::current());
  std::string out;
  int fresh = 0;
  for (Asset* a : world.levelMissions) {
    auto* m = dynamic_cast<MissionSO*>(a);
    if (!m) continue;
    // The break goes in front of each line but the first, and after the type check, so skipped
    // assets leave no blank lines.
    if (!out.empty()) out += "\n";
    // This case must be tested before the plain completed one, because a mission finished this
    // round is completed as well and would otherwise be listed as an old one.
    if (m->IsCompleted() && m->justCompleted) {
      ++fresh;
      out += "<color=" + newColor + ">" + m->GetDisplayText() + "  " + loc.text("RESULTS_MISSION_NEW") + "</color>";
    } else if (m->IsCompleted()) {
      out += "<color=" + doneColor + ">" + m->GetDisplayText() + "  " + loc.text("RESULTS_MISSION_DONE") + "</color>";
    } else {
      // With no progress text the two separating spaces are dropped too.
      std::string progress = m->GetProgressString();
      out += "<color=" + toDoColor + ">" + m->GetDisplayText() + (progress.empty() ? "" : "  " + progress) + "</color>";
    }
  }
  // Counts only the missions in the new colour: three completed, one of them with justCompleted
  // set, gives 1.
  if (justCompleted) *justCompleted = fresh;
  return out;
}

bool ResultMissionList::Load() {
  Label* l = textMesh.get();
  if (!l) l = getComponent<Label>();
  CreatureInformation* world = roundCreature();
  int fresh = 0;
  const std::string text = world ? Describe(*world, doneColor, toDoColor, newColor, &fresh) : "";
  if (l) l->SetText(text);
  setLabel(progressTextMesh, world ? missionProgressText(*world) : "");
  int all = 0;
  if (world) completedMissions(*world, &all);
  // `all` stays 0 both without a world and for a world without missions, so the group is hidden in
  // either case.
  showIf(group, all > 0);
  // Fires once per Load, however many missions are fresh.
  if (fresh > 0) OnMissionCompleted.invoke();
  return true;
}

// ------------------------------------------------------------------ LeaderboardSubmission

namespace {
// The map is built on first use, so a submitter can be installed before this file's own statics
// would be ready. Entries are keyed by the engine's address, which keeps engines apart.
std::map<const Engine*, LeaderboardSubmission::Submitter>& submitters() {
  static std::map<const Engine*, LeaderboardSubmission::Submitter> m;
  return m;
}
}  // namespace

// Installing again replaces the earlier submitter; passing an empty function removes it, so the
// map never stores an empty one through here.
void LeaderboardSubmission::setLeaderboardSubmitter(Engine& engine, Submitter submit) {
  if (submit) submitters()[&engine] = std::move(submit);
  else submitters().erase(&engine);
}

bool LeaderboardSubmission::hasSubmitter(Engine& engine) { return submitters().count(&engine) != 0; }

bool LeaderboardSubmission::Load() {
  CreatureInformation* world = roundCreature();
  // Having no world or no submitter does not count as a failure: each path returns true.
  if (!world) return true;
  auto it = submitters().find(&engine());
  if (it == submitters().end()) {
    log::info("Leaderboards: no games service to send the score of {} to", world->leaderBoardName);
    return true;
  }
  // The submitter is called in place in the map, so it must not replace or remove itself while it
  // runs.
  it->second(*world);
  return true;
}

// ------------------------------------------------------------------ registration

DL_REGISTER_TYPE(LocalizedFormattedScoreIncrementor, Component) {
  t.field("text", &LocalizedFormattedScoreIncrementor::text);
  t.field("tickSound", &LocalizedFormattedScoreIncrementor::tickSound);
  // 0 is allowed on purpose: it turns the tick off.
  t.field("tickEveryFrames", &LocalizedFormattedScoreIncrementor::tickEveryFrames).range(0, 600);
  t.field("OnCountFinished", &LocalizedFormattedScoreIncrementor::OnCountFinished);
  t.method("ShowScore", &LocalizedFormattedScoreIncrementor::ShowScore);
}

DL_REGISTER_TYPE(VictoryUIFiller, Loader) {
  t.field("overallScore", &VictoryUIFiller::overallScore);
  t.field("numberOfCellsKilled", &VictoryUIFiller::numberOfCellsKilled);
  t.field("comboMaxVar", &VictoryUIFiller::comboMaxVar);
  t.field("hasBeatenHighscore", &VictoryUIFiller::hasBeatenHighscore);
  t.field("overallScoreValueMesh", &VictoryUIFiller::overallScoreValueMesh);
  t.field("cellsKilledValueMesh", &VictoryUIFiller::cellsKilledValueMesh);
  t.field("comboMaxValueMesh", &VictoryUIFiller::comboMaxValueMesh);
  t.field("rewardProgressValueMesh", &VictoryUIFiller::rewardProgressValueMesh);
  t.field("tutorialStatBar", &VictoryUIFiller::tutorialStatBar);
  t.field("newRecordObj", &VictoryUIFiller::newRecordObj);
  t.field("restartButton", &VictoryUIFiller::restartButton);
  t.field("continueButton", &VictoryUIFiller::continueButton);
  t.field("menuButton", &VictoryUIFiller::menuButton);
  t.field("isPlayingTutorial", &VictoryUIFiller::isPlayingTutorial);
  t.field("gameInfo", &VictoryUIFiller::gameInfo);
  t.field("tutorialEndScreen", &VictoryUIFiller::tutorialEndScreen);
  t.field("OnNewRecord", &VictoryUIFiller::OnNewRecord);
  t.field("worldNameMesh", &VictoryUIFiller::worldNameMesh);
}

DL_REGISTER_TYPE(GameOverUIFiller, Loader) {
  t.field("isTutorial", &GameOverUIFiller::isTutorial);
  t.field("hasMinimumScore", &GameOverUIFiller::hasMinimumScore);
  t.field("overallScore", &GameOverUIFiller::overallScore);
  t.field("numberOfCellsKilled", &GameOverUIFiller::numberOfCellsKilled);
  t.field("comboMaxVar", &GameOverUIFiller::comboMaxVar);
  t.field("tutorialCompletionAmount", &GameOverUIFiller::tutorialCompletionAmount);
  t.field("overallScoreValueMesh", &GameOverUIFiller::overallScoreValueMesh);
  t.field("cellsKilledValueMesh", &GameOverUIFiller::cellsKilledValueMesh);
  t.field("comboMaxValueMesh", &GameOverUIFiller::comboMaxValueMesh);
  t.field("tutorialCompletedValueMesh", &GameOverUIFiller::tutorialCompletedValueMesh);
  t.field("tutorialStatBar", &GameOverUIFiller::tutorialStatBar);
  t.field("restartButton", &GameOverUIFiller::restartButton);
  t.field("menuButton", &GameOverUIFiller::menuButton);
  t.field("hasBeatenHighscore", &GameOverUIFiller::hasBeatenHighscore);
  t.field("newRecordObj", &GameOverUIFiller::newRecordObj);
  t.field("OnNewRecord", &GameOverUIFiller::OnNewRecord);
}

DL_REGISTER_TYPE(EndGameInterfaceTextController, Component) {
  t.field("outOfTime", &EndGameInterfaceTextController::outOfTime);
  t.field("timeText", &EndGameInterfaceTextController::timeText);
  t.field("deathText", &EndGameInterfaceTextController::deathText);
}

DL_REGISTER_TYPE(BitsCollectedFiller, Component) {
  t.field("coinsCollected", &BitsCollectedFiller::coinsCollected);
  t.field("textMeshLocalized", &BitsCollectedFiller::textMeshLocalized);
}

DL_REGISTER_TYPE(ResultMissionList, Loader) {
  t.field("textMesh", &ResultMissionList::textMesh);
  t.field("progressTextMesh", &ResultMissionList::progressTextMesh);
  t.field("group", &ResultMissionList::group);
  t.field("doneColor", &ResultMissionList::doneColor);
  t.field("toDoColor", &ResultMissionList::toDoColor);
  t.field("newColor", &ResultMissionList::newColor);
  t.field("OnMissionCompleted", &ResultMissionList::OnMissionCompleted);
}

// There are no fields to register: the world comes from roundCreature() and the submitter from the
// map above.
DL_REGISTER_TYPE(LeaderboardSubmission, Loader) {}

}  // namespace dl
