/*
 * Keeps a coin label and a buy button in step with a wallet. Both components find their widget on
 * their own entity if none is set, subscribe to a wallet value when enabled, and drop the
 * subscription when disabled. Changes made in between are missed, so enabling ends with a refresh
 * from the current value.
 */
#include "game/Objects/Progression/Currency/CurrencyViews.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Progression/Currency/CoinManager.h"

namespace dl {

void RoundCoinsView::onEnable() {
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
  if (!coinManager || !coinManager->currentRoundCollectedCoins) {
    log::warn("RoundCoinsView on {} has no wallet round amount to show", entityName());
    return;
  }
  // The callback goes through a handle and does nothing if the view can no longer be reached.
  Handle<RoundCoinsView> self(this);
  sub_ = coinManager->currentRoundCollectedCoins->OnValueChangedCallbacks.add(
      [self] {
        if (auto* v = self.get()) v->Refresh();
      },
      this, 0, lifetime());
  Refresh();
}

void RoundCoinsView::Refresh() {
  Label* label = textMesh.get();
  // Without a label or a round amount the text stays as it was.
  if (!label || !coinManager || !coinManager->currentRoundCollectedCoins) return;
  label->SetText(prefix + std::to_string(coinManager->currentRoundCollectedCoins->value) + suffix);
}

DL_REGISTER_TYPE(RoundCoinsView, Component) {
  t.field("coinManager", &RoundCoinsView::coinManager);
  t.field("textMesh", &RoundCoinsView::textMesh);
  t.field("prefix", &RoundCoinsView::prefix);
  t.field("suffix", &RoundCoinsView::suffix);
  t.method("Refresh", &RoundCoinsView::Refresh);
}

void AffordableButton::onEnable() {
  if (!button.get()) button.reset(getComponent<Button>());
  if (coinManager && coinManager->collectedCoins)
    sub_ = coinManager->collectedCoins->OnValueChangedCallbacks.add([this] { Refresh(); }, this, 0, lifetime());
  else
    log::warn("AffordableButton on {} has no wallet balance to follow", entityName());
  // Runs even without a wallet, so that the button is then switched off.
  Refresh();
}

void AffordableButton::SetPrice(int p) {
  price = p;
  Refresh();
}

void AffordableButton::Refresh() {
  // A balance of 50 allows a price of 50 but not 51. The sign test is needed because any balance
  // from 0 up would cover a price of -1.
  if (Button* b = button.get()) b->SetInteractable(coinManager && price >= 0 && coinManager->CanUseAmount(price));
}

DL_REGISTER_TYPE(AffordableButton, Component) {
  t.field("coinManager", &AffordableButton::coinManager);
  t.field("price", &AffordableButton::price);
  t.field("button", &AffordableButton::button);
  t.method("SetPrice", &AffordableButton::SetPrice);
  t.method("Refresh", &AffordableButton::Refresh);
}

}  // namespace dl
