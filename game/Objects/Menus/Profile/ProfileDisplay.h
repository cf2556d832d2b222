#pragma once
// The profile on the menus: rank and experience bar (with the animated gain of the last award and its
// rank-ups), the stat editor rows with plus and minus, the unspent points and the profile button.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Loading/Loaders.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"

namespace dl {

class IntVariable;
class LocalizedFormattedTextFiller;
class PlayerStatsLevelUp;
class SliderMover;

// The bar range of a rank: 0 ... its requirement, never empty (rank 0 needs nothing).
float barRangeFor(const PlayerInformationScriptable& p);

class ExperianceBarFillInFromLevelUp : public Loader {
 public:
  Handle<SliderMover> sliderMover;
  Handle<Image> fillImage;  // a filled picture showing the same scaled value (the menus' bar)
  Handle<LocalizedFormattedTextFiller> currentLevel;
  PlayerInformationScriptable* playerInfo = nullptr;
  int shownLevel = 0;
  IntVariable* expWon = nullptr;
  Handle<Label> expWonText;
  Handle<Entity> levelUpInfo;
  float levelBarFadeTime = 0.3f;
  BoundEvent<> OnLevelUp;  // after each rank shown

  bool Load() override;
  void UpdateExp();
  void showBar(float v, float min, float max);

 protected:
  void onDestroy() override;

 private:
  SequenceHandle levelSequence_;
};

class PlayerLevelFiller : public Component {
 public:
  Handle<Label> playerLevelCup;
  Handle<Label> playerLevelBar;
  Handle<Image> progressLevelBar;
  PlayerInformationScriptable* playerInfo = nullptr;

  void FillLevelPlay();

 protected:
  void onStart() override;
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

class PlayerLevelUpShowCurrentStatLevel : public Component {
 public:
  PlayerInformationScriptable* playerInformation = nullptr;
  Handle<PlayerStatsLevelUp> playerStatsLevelUp;  // found in the scene when not given
  ePlayerStats stat = ePlayerStats::HEALTH;
  Handle<Label> statNameText;
  Handle<Label> currentStatLevel;
  Handle<Label> statAddLevel;
  Handle<Button> plusButton;
  Handle<Button> minusButton;
  int beforeUpdateSpeed = 0;
  int beforeUpdateHealth = 0;
  int beforeUpdateStamina = 0;
  int statsAmountUsed = 0;  // yes-answered plus presses not yet taken back

  // Asks to spend a point on the row's stat; the press counts only once the answer is yes.
  void ImproveChosenStat();
  void RemoveStat();
  void UpdateText();
  void UpdateButtons();

 protected:
  void onCreate() override;
  void onDestroy() override { subs_.clear(); }

 private:
  int before() const;
  int stored() const;
  SubscriptionBag subs_;
};

class ShowAvailableStatPoints : public Component {
 public:
  PlayerInformationScriptable* playerInformation = nullptr;
  Handle<Label> filler;

  void Refresh();

 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

class PlayerInformationButtonFiller : public Component {
 public:
  Handle<Entity> hologramSkinParent;
  PlayerInformationScriptable* playerInfoSO = nullptr;
  Handle<LocalizedFormattedTextFiller> textFiller;
  Handle<Entity> upgradeAvailable;
  int shownSkin = -1;  // the skin whose picture the button shows

  void Refresh();
  // The chosen skin's faded picture under hologramSkinParent.
  void ShowSkin();

 protected:
  void onCreate() override;
  void onDestroy() override { subs_.clear(); }

 private:
  SubscriptionBag subs_;
};

}  // namespace dl
