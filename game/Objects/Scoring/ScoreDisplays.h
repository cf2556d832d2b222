#pragma once
// Small displays of the round's kills, score and time-left figures. Numbers use the default number
// formatting ("3", "2.5"); localized texts are the current language's format of a design-time key.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"

namespace dl {

class BoolVariable;
class FloatVariable;
class IntVariable;
class LocalizedFormattedTextFiller;

// "<killed> / <needed>" on the Label of its own entity, refreshed on every change of either value
// and whenever it is enabled.
class KillCounterView : public Component {
 public:
  FloatVariable* NumberOfEnemiesKilled = nullptr;
  IntVariable* NumberOfEnemiesThatNeedToBeKilled = nullptr;
  Handle<Label> textMesh;

  void Refresh();

 protected:
  void onStart() override;
  void onEnable() override;
  void onDestroy() override { subs_.clear(); }

 private:
  SubscriptionBag subs_;
  bool started_ = false;
};

// The kill goal of levels that have one: FormatText(currentKill, needToKill) on every kill. Removes its
// entity when the level does not use it (isUsed false when created, or as soon as it becomes false).
class SetEnemiesKilledAndKills : public Component {
 public:
  BoolVariable* isUsed = nullptr;
  IntVariable* currentKill = nullptr;
  IntVariable* needToKill = nullptr;
  Handle<LocalizedFormattedTextFiller> filler;

  void Refresh();

 protected:
  void onCreate() override;
  void onDestroy() override { subs_.clear(); }

 private:
  SubscriptionBag subs_;
};

// The round score on the HUD: FormatText(currentScore) on every change.
class SetPlayerScore : public Component {
 public:
  FloatVariable* currentScore = nullptr;
  Handle<LocalizedFormattedTextFiller> localizedTextFiller;

  void Refresh();

 protected:
  void onStart() override;
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

// End screen: the kills and their points (the points are the kill figure itself).
class KillPointsScore : public Component {
 public:
  Handle<Label> killsTextMesh;
  std::string killsTranslation;
  FloatVariable* kills = nullptr;
  Handle<Label> killsPointsText;
  std::string pointsTranslation;

 protected:
  void onStart() override;
};

// End screen: the time left (rounded in place to whole seconds, halves to even) and its points (x4).
class TimeLeftScore : public Component {
 public:
  static constexpr float kPointsPerSecond = 4;

  Handle<Label> timeLeftText;
  std::string timeLeftTranslation;
  FloatVariable* timeLeft = nullptr;
  Handle<Label> timePointsText;
  std::string pointsTranslation;

 protected:
  void onCreate() override;
};

// End screen: the total of the kill figure x4 and the time left, after a leading space.
class OverallScoreCalculator : public Component {
 public:
  static constexpr float kKillFactor = 4;

  FloatVariable* kills = nullptr;
  FloatVariable* timeLeft = nullptr;
  Handle<Label> textMesh;  // default: the Label on this entity

 protected:
  void onStart() override;
};

}  // namespace dl
