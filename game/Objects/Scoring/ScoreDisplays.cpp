/*
 * Puts round figures on labels and localized texts, in two ways. The kill counters and the player
 * score subscribe to their values and rewrite the text through Refresh on every change. The result
 * figures for kills, time left and the overall score are worked out once, when their component is
 * created or started, and do not follow later writes. TimeLeftScore is the exception to plain
 * reading: it also changes the shared value it shows.
 */
#include "engine/core/Engine.h"
#include "game/Objects/Scoring/ScoreDisplays.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Services.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/Localization/LocalizedFormatters.h"

namespace dl {

namespace {
// Prints fractions as they are, without rounding, so 2.5 reads "2.5".
std::string number(float v) { return fmt::format("{}", v); }
void setText(const Handle<Label>& label, const std::string& text) {
  if (Label* l = label.get()) l->SetText(text);
}
// A localized figure for a label that is there (a display may show only one of its two figures).
void setFormatted(const Handle<Label>& label, const std::string& key, const std::string& value) {
  // The label is tested first so that no text is looked up and formatted for a figure that is not
  // shown.
  if (label.get()) setText(label, localization(Engine::current()).format(key, std::vector<std::string>{value}));
}
}  // namespace

// ---------------------------------------------------------------- KillCounterView

void KillCounterView::onStart() {
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
  Handle<KillCounterView> self(this);
  // One callback serves both values, because Refresh rereads the count and the goal each time. It
  // goes through the handle, so a call after the view is gone does nothing.
  auto refresh = [self] {
    if (auto* v = self.get()) v->Refresh();
  };
  if (NumberOfEnemiesKilled) subs_.add(NumberOfEnemiesKilled->OnValueChangedCallbacks.add(refresh, this, 0, lifetime()));
  if (NumberOfEnemiesThatNeedToBeKilled)
    subs_.add(NumberOfEnemiesThatNeedToBeKilled->OnValueChangedCallbacks.add(refresh, this, 0, lifetime()));
  // Set only after the label is found and the subscriptions are made; from here on onEnable may
  // refresh too.
  started_ = true;
  Refresh();
}

// Brings the text up to date when the view is shown again. An enable that comes before onStart is
// skipped, as onStart refreshes by itself.
void KillCounterView::onEnable() {
  if (started_) Refresh();
}

void KillCounterView::Refresh() {
  Label* label = textMesh.get();
  if (!label || !NumberOfEnemiesKilled) return;
  // Without a goal ("/ 0") the count stands alone.
  const int goal = NumberOfEnemiesThatNeedToBeKilled ? NumberOfEnemiesThatNeedToBeKilled->value : 0;
  // 5 kills read "5 / 20" with a goal of 20, and just "5" with a goal of 0 or none.
  if (goal <= 0) label->SetText(number(NumberOfEnemiesKilled->value));
  else label->SetText(fmt::format("{} / {}", NumberOfEnemiesKilled->value, goal));
}

// ---------------------------------------------------------------- SetEnemiesKilledAndKills

void SetEnemiesKilledAndKills::onCreate() {
  if (!filler.get()) filler.reset(getComponent<LocalizedFormattedTextFiller>());
  Handle<SetEnemiesKilledAndKills> self(this);
  // Only the kill count is followed. A change of needToKill alone shows up at the next kill or the
  // next call of Refresh.
  if (currentKill) {
    subs_.add(currentKill->OnValueChangedCallbacks.add(
        [self] {
          if (auto* s = self.get()) s->Refresh();
        },
        this, 0, lifetime()));
  }
  if (!isUsed) {
    log::warn("SetEnemiesKilledAndKills on {} has no isUsed flag: it stays shown", entityName());
  } else if (!isUsed->value) {
    // The flag is already off, so the whole entity goes, and the return skips both the flag
    // subscription and the first text.
    entity().destroy();
    return;
  } else {
    subs_.add(isUsed->OnValueChangedCallbacks.add(
        [self](bool used) {
          // Switching the flag off later removes the entity for good; switching it on again does
          // not bring it back.
          if (auto* s = self.get(); s && !used) s->entity().destroy();
        },
        this, 0, lifetime()));
  }
  Refresh();
}

void SetEnemiesKilledAndKills::Refresh() {
  LocalizedFormattedTextFiller* f = filler.get();
  // Both numbers are needed for the text, so if either is missing the filler keeps what it had.
  if (!f || !currentKill || !needToKill) return;
  f->FormatText({std::to_string(currentKill->value), std::to_string(needToKill->value)});
}

// ---------------------------------------------------------------- SetPlayerScore

void SetPlayerScore::onStart() {
  // A filler set beforehand wins; otherwise the one on this entity is used.
  if (!localizedTextFiller.get()) localizedTextFiller.reset(getComponent<LocalizedFormattedTextFiller>());
  if (!currentScore) {
    log::warn("SetPlayerScore on {} has no currentScore to show", entityName());
    return;
  }
  Handle<SetPlayerScore> self(this);
  sub_ = currentScore->OnValueChangedCallbacks.add(
      [self] {
        if (auto* s = self.get()) s->Refresh();
      },
      this, 0, lifetime());
  // Shows the score as it stands now, as the subscription only reports later writes.
  Refresh();
}

void SetPlayerScore::Refresh() {
  if (auto* f = localizedTextFiller.get(); f && currentScore) f->FormatText({number(currentScore->value)});
}

// ---------------------------------------------------------------- KillPointsScore

void KillPointsScore::onStart() {
  if (!kills) {
    log::warn("KillPointsScore on {} has no kills value", entityName());
    return;
  }
  // Both labels get the same number and differ only in their translation key, so the points text
  // shows the plain kill count with no factor applied.
  std::string k = number(kills->value);
  setFormatted(killsTextMesh, killsTranslation, k);
  setFormatted(killsPointsText, pointsTranslation, k);
}

// ---------------------------------------------------------------- TimeLeftScore

void TimeLeftScore::onCreate() {
  if (!timeLeft) {
    log::warn("TimeLeftScore on {} has no timeLeft value", entityName());
    return;
  }
  // The rounded time is written back to the shared value, so later readers get the whole seconds
  // too: 42.5 becomes 42 and 43.5 becomes 44.
  timeLeft->SetValue(std::nearbyint(timeLeft->value));  // the default rounding: halves to even
  // Read back after rounding, so the points belong to the seconds shown: 42.5 left gives 42 times
  // kPointsPerSecond.
  float left = timeLeft->value;
  setFormatted(timeLeftText, timeLeftTranslation, number(left));
  setFormatted(timePointsText, pointsTranslation, number(left * kPointsPerSecond));
}

// ---------------------------------------------------------------- OverallScoreCalculator

void OverallScoreCalculator::onStart() {
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
  // A missing value counts as 0, so the sum is still shown with the other one alone.
  float k = kills ? kills->value : 0;
  float t = timeLeft ? timeLeft->value : 0;
  // The two figures are added up (joining them as texts would show "40" and "12" as 4012).
  setText(textMesh, std::string(" ").append(number(k * kKillFactor + t)));
}

// ---------------------------------------------------------------- registry

DL_REGISTER_TYPE(KillCounterView, Component) {
  t.field("NumberOfEnemiesKilled", &KillCounterView::NumberOfEnemiesKilled);
  t.field("NumberOfEnemiesThatNeedToBeKilled", &KillCounterView::NumberOfEnemiesThatNeedToBeKilled);
  t.field("textMesh", &KillCounterView::textMesh);
  t.method("Refresh", &KillCounterView::Refresh);
}

DL_REGISTER_TYPE(SetEnemiesKilledAndKills, Component) {
  t.field("isUsed", &SetEnemiesKilledAndKills::isUsed);
  t.field("currentKill", &SetEnemiesKilledAndKills::currentKill);
  t.field("needToKill", &SetEnemiesKilledAndKills::needToKill);
  t.field("filler", &SetEnemiesKilledAndKills::filler);
  t.method("Refresh", &SetEnemiesKilledAndKills::Refresh);
}

DL_REGISTER_TYPE(SetPlayerScore, Component) {
  t.field("currentScore", &SetPlayerScore::currentScore);
  t.field("localizedTextFiller", &SetPlayerScore::localizedTextFiller);
  t.method("Refresh", &SetPlayerScore::Refresh);
}

// This type and the two below register fields only: with no Refresh to bind, their figures are set
// once.
DL_REGISTER_TYPE(KillPointsScore, Component) {
  t.field("killsTextMesh", &KillPointsScore::killsTextMesh);
  t.field("killsTranslation", &KillPointsScore::killsTranslation);
  t.field("kills", &KillPointsScore::kills);
  t.field("killsPointsText", &KillPointsScore::killsPointsText);
  t.field("pointsTranslation", &KillPointsScore::pointsTranslation);
}

DL_REGISTER_TYPE(TimeLeftScore, Component) {
  t.field("timeLeftText", &TimeLeftScore::timeLeftText);
  t.field("timeLeftTranslation", &TimeLeftScore::timeLeftTranslation);
  t.field("timeLeft", &TimeLeftScore::timeLeft);
  t.field("timePointsText", &TimeLeftScore::timePointsText);
  t.field("pointsTranslation", &TimeLeftScore::pointsTranslation);
}

DL_REGISTER_TYPE(OverallScoreCalculator, Component) {
  t.field("kills", &OverallScoreCalculator::kills);
  t.field("timeLeft", &OverallScoreCalculator::timeLeft);
  t.field("textMesh", &OverallScoreCalculator::textMesh);
}

}  // namespace dl
