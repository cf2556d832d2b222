/*
 * Draws the store's open sheet by polling. Each update asks the purchase service for its sheet,
 * copies title and price while there is one and hides the view when there is none, so the service
 * holds the real state and showing_ follows it. Confirm and Cancel send the answer and hide the
 * view at once.
 */
#include "game/Objects/Store/PurchaseSheet.h"

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/ServicesModule.h"

namespace dl {

PurchaseService* PurchaseSheetView::store() const {
  auto* m = engine().module<ServicesModule>();
  return m ? &m->purchases() : nullptr;
}

void PurchaseSheetView::onCreate() { show(false); }

void PurchaseSheetView::show(bool on) {
  showing_ = on;
  if (FadeGroup* g = group.get()) {
    // An alpha of 0 alone could leave an invisible sheet catching touches, so hits and interaction
    // go off with it.
    g->alpha = on ? 1 : 0;
    g->interactable = on;
    g->blocksHits = on;
  }
}

void PurchaseSheetView::update() {
  PurchaseService* s = store();
  const PurchaseService::Sheet* sheet = s ? s->sheet() : nullptr;
  if (!sheet) {
    if (showing_) show(false);
    return;
  }
  if (Label* l = productTitle.get()) l->text = sheet->title;
  if (Label* l = priceText.get()) l->text = sheet->price;
  if (!showing_) show(true);
}

void PurchaseSheetView::Confirm() {
  if (PurchaseService* s = store()) s->confirmSheet();
  show(false);
}

void PurchaseSheetView::Cancel() {
  if (PurchaseService* s = store()) s->cancelSheet();
  show(false);
}

DL_REGISTER_TYPE(PurchaseSheetView, Component) {
  t.field("group", &PurchaseSheetView::group);
  t.field("productTitle", &PurchaseSheetView::productTitle);
  t.field("priceText", &PurchaseSheetView::priceText);
  t.method("Confirm", &PurchaseSheetView::Confirm);
  t.method("Cancel", &PurchaseSheetView::Cancel);
}

}  // namespace dl
