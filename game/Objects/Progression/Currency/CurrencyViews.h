#pragma once
// The round's collected coins of a wallet on the Label of its own entity, refreshed on every change
// (the in-round "Bits collected" figure; the balance is shown with UpdateUIIntPlayerPref).
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace dl {

class CoinManager;

class RoundCoinsView : public Component {
 public:
  CoinManager* coinManager = nullptr;
  Handle<Label> textMesh;  // default: the Label on this entity
  std::string prefix;
  std::string suffix;

  void Refresh();

 protected:
  void onEnable() override;
  void onDisable() override { sub_.reset(); }

 private:
  Subscription sub_;
};

// A buy button that can be pressed only while its wallet can pay the price (it shows off otherwise),
// following every change of the balance. A price below 0 means nothing is on offer.
class AffordableButton : public Component {
 public:
  CoinManager* coinManager = nullptr;
  int price = 0;
  Handle<Button> button;  // default: the Button on this entity

  void SetPrice(int p);
  void Refresh();

 protected:
  void onEnable() override;
  void onDisable() override { sub_.reset(); }

 private:
  Subscription sub_;
};

}  // namespace dl
