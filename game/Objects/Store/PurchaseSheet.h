#pragma once
// The purchase service's own sheet, drawn by the game over its screens while the store waits for the
// player: the product, its price, confirm and cancel. It follows the store (open while the store has a
// sheet open) and answers it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"

namespace dl {

class PurchaseService;

class PurchaseSheetView : public Component {
 public:
  Handle<FadeGroup> group;
  Handle<Label> productTitle;
  Handle<Label> priceText;

  void Confirm();
  void Cancel();
  bool isShowing() const { return showing_; }

 protected:
  void onCreate() override;
  void update() override;

 private:
  PurchaseService* store() const;
  void show(bool on);
  bool showing_ = false;
};

}  // namespace dl
