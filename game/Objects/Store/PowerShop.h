#pragma once
// The power shop: one card per player power. A locked power is bought for Bits after a yes/no
// question (the balance checked again at yes and taken in one step), which unlocks and equips it; an
// unlocked one is equipped after a second question. The equipped power (the saved selected-power id,
// which the round reads) has its card highlighted; every card follows changes of that id.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class AcceptPopUpController;
class CoinManager;
class Image;
class Label;
class LocalizedFormattedTextFiller;
class PlayerPowerHolder;
class PlayerPowersInfoScriptable;
class PlayerPrefIntVariable;

class CreatePowerShop : public Component {
 public:
  PlayerPowerHolder* allPowers = nullptr;
  TemplateRef powerSelectPrefab;  // a card carrying a BuyPowerButton
  Handle<Entity> grid;            // the cards' parent (default: this entity)

 protected:
  void onStart() override;
};

class BuyPowerButton : public Component {
 public:
  TemplateRef acceptControllerPrefab;  // yes/no pop-ups (AcceptPopUpController) for buying and equipping
  TemplateRef equipeControllerPrefab;
  Handle<Entity> popUpParent;          // where the pop-ups go (default: the canvas above the card)
  CoinManager* coinManager = nullptr;  // the Bits wallet
  PlayerPowersInfoScriptable* powerInfoSO = nullptr;
  PlayerPrefIntVariable* selectedPowerId = nullptr;
  int price = 100;  // Bits; a negative price is refused (the power cannot be bought)
  Handle<Image> powerImage;
  Handle<Image> background;
  Color selectedBackground{1, 0.84f, 0.24f, 1};  // the card's outline when its power is equipped
  Color normalBackground{0.3f, 0.34f, 0.5f, 1};
  Handle<Label> selectText;
  Handle<Label> buyText;
  Handle<Entity> buyButton;
  Handle<Entity> selectButton;
  Handle<Entity> equippedMark;  // shown instead of the select button on the equipped power's card
  Handle<LocalizedFormattedTextFiller> chargeText;  // the power's charge time, seconds
  Handle<Label> descriptionText;                    // the power's localized description

  void Init(PlayerPowersInfoScriptable* power);
  void Buy();
  void PlayerPowerSelect();
  void UpdateButtonState();
  void UpdateSelectedPower();
  bool isAsking() const { return popUp_.get() != nullptr; }

 protected:
  void onDestroy() override { selectedSub_.reset(); }

 private:
  AcceptPopUpController* ask(const TemplateRef& prefab, const std::string& text);
  Routine purchase();
  Routine equip();
  Handle<AcceptPopUpController> popUp_;
  Subscription selectedSub_;
};

}  // namespace dl
