#pragma once
// The skin screen: a large preview paged with next and previous or picked from a row of skin buttons,
// the price of a locked skin, buying it with Bits after a yes/no question (the balance checked again
// at yes and taken in one step), wearing an unlocked one; the round's look follows the chosen skin
// (SkinLoader). The first start offers one skin for free (FirstSkinPickController).
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"

namespace dl {

class AcceptPopUpController;
class AffordableButton;
class CoinManager;
class EventScriptable;
class PlayerSkinSelector;
class LocalizedFormattedTextFiller;
class PlayerInformationScriptable;
class PlayerPrefIntVariable;
class SkinHolder;
class SkinInformationHolder;

class SkinSelectController : public Component {
 public:
  bool skipUnlockedCheck = false;     // every skin may be confirmed (the free first pick); spent by a confirm
  Handle<PlayerSkinSelector> currentlyClicked;
  Handle<Entity> fullSkinHolder;      // the large preview's parent
  BoundEvent<> onStepDialog;          // after a confirm
  EventScriptable* changedSkin = nullptr;
  PlayerPrefIntVariable* selectedSkin = nullptr;
  SkinHolder* skins = nullptr;
  int currentSkinID = -1;
  Handle<Entity> confirmButton;
  Handle<Entity> buyButton;
  Handle<Entity> wornMark;            // shown when the shown skin is the one worn
  Handle<LocalizedFormattedTextFiller> buyButtonFiller;
  Handle<AffordableButton> buyAffordable;  // the buy button is off while the Bits do not reach the price
  Handle<Label> skinNameText;
  std::vector<Handle<PlayerSkinSelector>> selectors;  // the skin buttons under this screen

  void Next();
  void Prev();
  void Confirm();  // wear the shown skin (it becomes unlocked)
  void Buy();      // the shown skin becomes owned and worn (after a payment, or the free pick)
  void Show(int id);
  void OnClick(PlayerSkinSelector* selector);
  void ShowButton(SkinInformationHolder* holder);
  SkinInformationHolder* GetSelectedSkinInformation() const;
  void addSelector(PlayerSkinSelector* s);

 protected:
  void onCreate() override;

 private:
  bool confirming_ = false;
};

// One skin button: the skin's picture, a highlight while it is the one shown, a mark on the worn one
// and a lock over a skin not owned; a press shows the skin on the screen it belongs to.
class PlayerSkinSelector : public Component {
 public:
  SkinInformationHolder* skinInformation = nullptr;
  PlayerPrefIntVariable* selectedSkinId = nullptr;
  bool showColorSkin = true;  // the coloured picture, else the faded one
  bool forceUnlock = false;   // never shows the lock (the free pick)
  Handle<FadeGroup> onClickedObject;
  Handle<Entity> buttonFadedImageParent;
  Handle<Entity> selectedSkinBox;
  Handle<Entity> lockedOverlay;
  Handle<SkinSelectController> skinSelectController;  // found among the parents when not given
  float fadeInTime = 0.4f;

  SkinInformationHolder* SkinInformation() const { return skinInformation; }
  void OnClick();
  void Click();
  void Unclick();
  void UpdatedButtons();

 protected:
  void onCreate() override;
  void onDestroy() override { subs_.clear(); }

 private:
  void fadeTo(float alpha, float duration);
  SubscriptionBag subs_;
  TweenHandle fade_;
};

// The free first pick: its screen closes at once when a pick was made before.
class FirstSkinPickController : public Component {
 public:
  BoundEvent<> OnSkinPicked;
  PlayerPrefIntVariable* hasSelectedSkinBefore = nullptr;

  bool HasPicked() const;
  // The pick was confirmed: remembered, then OnSkinPicked.
  void SkinPicked();

 protected:
  void onCreate() override;
};

class BuySkinButton : public Component {
 public:
  CoinManager* coinManager = nullptr;  // the Bits wallet
  Handle<SkinSelectController> skinSelectController;
  TemplateRef acceptPopUpPrefab;
  Handle<Entity> acceptPopUpParent;

  void Buy();
  bool isAsking() const { return popUp_.get() != nullptr; }

 private:
  Routine purchase(int skinId);
  Handle<AcceptPopUpController> popUp_;
};

// A negative stored choice (a broken save) is repaired at start: the first skin, unlocked.
class SkinBugAvoider : public Component {
 public:
  PlayerPrefIntVariable* selectedSkinId = nullptr;
  SkinHolder* skins = nullptr;

 protected:
  void onCreate() override;
};

// On the round's creature: its parts take the shapes and colours of the chosen skin's look.
class SkinLoader : public Component {
 public:
  PlayerInformationScriptable* playerInfo = nullptr;
  void UpdateSkin();

 protected:
  void onCreate() override { UpdateSkin(); }
};

}  // namespace dl
