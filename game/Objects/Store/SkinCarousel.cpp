/*
 * Runs the skin shop: a row of cards that shifts one slot per step, a strip of list entries that
 * marks the current skin, and buying or wearing the middle card's skin. CarouselController builds
 * the cards in onCreate, one per slot, and reuses them; Step re-parents them to new slots and
 * gives the card that wraps around a new skin. The current element indexes name cards, not slots,
 * so Step works them out afresh in each move. isMoving blocks steps and purchases until the
 * wrapping card has arrived. Purchases go through BuySkin, which starts the buy routine and its
 * modal.
 */
#include "game/Objects/Store/SkinCarousel.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/EventSystem/DesignEvents.h"
#include "game/HelperScripts/Presentation/PresentationServices.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedFormatters.h"
#include "engine/services/AnalyticsService.h"
#include "game/Objects/Services/Analytics.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Progression/Skins/SkinHolder.h"
#include "game/Objects/Store/StoreFront.h"

namespace dl {

namespace {
TweenEngine& tweens() { return Engine::current().system<TweenEngine>(); }
// Brings an index into 0..n-1, negatives too, where plain % would keep the sign: wrap(-1, 5) is
// (-1 + 5) % 5 = 4. An empty range gives 0.
int wrap(int v, int n) { return n <= 0 ? 0 : ((v % n) + n) % n; }
void toast(bool green, const char* key) {
  if (ToastPopUpSpawner* t = ToastPopUpSpawner::instance()) green ? t->ShowGreen(key) : t->ShowRed(key);
}
}  // namespace

// ------------------------------------------------------------------ SelectedSkinIconController

float SelectedSkinIconController::duration() const { return effectDuration ? effectDuration->value : 0.25f; }

void SelectedSkinIconController::SetInformation(SkinInformationHolder* info) {
  skinInfo = info;
  if (!info) return;
  if (Entity* p = previewParent.get()) {
    // Iterates over a copy of the child list, since destroying a child may change the original.
    for (Entity* child : std::vector<Entity*>(p->children().begin(), p->children().end())) child->destroy();
    if (info->UIRenderer.valid()) {
      Entity* preview = instantiate(info->UIRenderer, p->position(), 0, p, p->scene());
      // The preview is drawn for the skin screen's large frame: it takes the card's frame.
      if (auto* r = preview ? preview->getComponent<RectTransform>() : nullptr) {
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->sizeDelta = {0, 0};
        r->anchoredPosition = {0, 0};
      }
    }
  }
  refresh();
}

// Redraws the parts that depend on ownership. It must run again after an unlock, as buy does,
// because nothing here watches the skin for changes.
void SelectedSkinIconController::refresh() {
  if (!skinInfo) return;
  const bool unlocked = skinInfo->IsUnlocked();
  if (Label* l = textDebug.get()) l->text = localization(engine()).text(skinInfo->skinName);
  if (auto* p = priceText.get()) {
    p->entity().setActive(!unlocked);
    if (!unlocked) p->FormatText({std::to_string(skinInfo->price)});
  }
  if (Entity* lock = lockInstance.get()) lock->setActive(!unlocked);
  if (Entity* wear = wearText.get()) wear->setActive(unlocked);
}

void SelectedSkinIconController::Select() {
  selected_ = true;
  tweens().scale(tweenTransformOf(entity()), Vec3{selectSize, selectSize, selectSize}, duration()).setUpdate(true);
  if (Button* b = buyButton.get()) b->interactable = true;
  if (FadeGroup* g = group.get()) {
    // A fade still running on the group would overwrite the alpha set next, so it is stopped
    // first.
    tweens().killByTarget(g);
    g->alpha = 1;
  }
  refresh();
}

void SelectedSkinIconController::Deselect() {
  selected_ = false;
  tweens().scale(tweenTransformOf(entity()), Vec3{1, 1, 1}, duration()).setUpdate(true);
  if (Button* b = buyButton.get()) b->interactable = false;
  if (FadeGroup* g = group.get()) {
    tweens().killByTarget(g);
    g->alpha = deselectFadeAmount;
  }
}

// Re-parents at once and animates just the offset, so the card belongs to its new slot from the
// start of the slide. onRotateComplete runs when the slide is done, or immediately on a card
// without a RectTransform; a null slot ignores the call, callback included.
void SelectedSkinIconController::MoveTo(Entity* nextPosition, std::function<void()> onRotateComplete) {
  if (!nextPosition) return;
  auto* mine = getComponent<RectTransform>();
  auto* from = entity().parent() ? entity().parent()->getComponent<RectTransform>() : nullptr;
  auto* to = nextPosition->getComponent<RectTransform>();
  // Where it stands, in the new slot's terms (slots are siblings), then a slide onto the slot.
  Vec2 start = mine ? mine->anchoredPosition : Vec2{};
  // Example: a card at offset 0 in a slot at x = 200, moving to one at x = 100, starts at 0 + 200
  // - 100 = 100, the same place on screen, and slides to 0.
  if (from && to) start = {start.x + from->anchoredPosition.x - to->anchoredPosition.x, start.y + from->anchoredPosition.y - to->anchoredPosition.y};
  entity().setParent(nextPosition, false);
  if (!mine) {
    if (onRotateComplete) onRotateComplete();
    return;
  }
  mine->anchoredPosition = start;
  Handle<RectTransform> h(mine);
  auto t = tweens().toVec3([h] { auto* r = h.get(); return r ? Vec3{r->anchoredPosition.x, r->anchoredPosition.y, 0} : Vec3{}; },
                           [h](Vec3 v) { if (auto* r = h.get()) r->anchoredPosition = {v.x, v.y}; }, Vec3{0, 0, 0}, duration());
  t.setTarget(lifetime()).setEase(Ease::OutSine).setUpdate(true);
  if (onRotateComplete) t.onComplete(std::move(onRotateComplete));
}

// One button serves two actions: wear the skin when it is owned, otherwise ask to buy it. Wearing
// needs no question.
void SelectedSkinIconController::BuySkin() {
  if (!skinInfo || !selected_) return;
  if (skinInfo->IsUnlocked()) {
    if (chosenSkin) chosenSkin->SetValue(skinInfo->id);
    sendDesignEvent("PLAYER:CHANGED_SKIN", static_cast<float>(skinInfo->id));
    toast(true, "SHOP_TOAST_SKIN_WORN");
    return;
  }
  BuyModalHandler* modal = buyModal.get();
  // The cards may share one modal, so an open one is left to the question it already shows.
  if (!modal || modal->isOpen()) return;
  if (!coinManager || !coinManager->CanUseAmount(skinInfo->price)) {
    toast(false, "SHOP_TOAST_NOT_ENOUGH_MONEY");
    return;
  }
  startRoutine(buy(skinInfo));
}

// The skin is passed in, not read from skinInfo later, so the purchase stays with the skin that
// was asked about even if the card is given another one meanwhile. Calls must come through
// BuySkin, which has checked that the modal and the wallet exist.
Routine SelectedSkinIconController::buy(SkinInformationHolder* skin) {
  BuyModalHandler* modal = buyModal.get();
  co_await modal->ShowModal(localization(engine()).text(skin->skinName), skin->price, skin->UIRenderer);
  const bool yes = modal->Anwser();
  modal->Hide();
  if (!yes || skin->IsUnlocked()) co_return;
  // The balance may have changed while the modal was open: checked and taken in one step.
  if (!coinManager->TrySpend(skin->price)) {
    toast(false, "SHOP_TOAST_NOT_ENOUGH_MONEY");
    co_return;
  }
  // Runs only after TrySpend took the price. The new skin is worn right away, and refresh below
  // swaps the price and lock for the wear text.
  skin->SetUnlocked(1);
  if (chosenSkin) chosenSkin->SetValue(skin->id);
  if (AnalyticsService* a = analyticsOf(*this)) a->resourceEvent(AnalyticsService::kFlowSink, "BITS", skin->price, "SKIN", "SKIN");
  sendDesignEvent("PLAYER:SKIN_SELECTED", static_cast<float>(skin->id));
  toast(true, "SHOP_TOAST_SKIN_BOUGHT");
  refresh();
}

// ------------------------------------------------------------------ SkinListSelectorController

void SkinListSelectorController::SetInformation(SkinInformationHolder* info) {
  skinInfo = info;
  ToggleLockState(info && !info->IsUnlocked());
}

void SkinListSelectorController::ToggleLockState(bool state) {
  if (Entity* l = lockInstance.get()) l->setActive(state);
}

// Records the state even when there is no group to fade. Stopping the old fade first keeps two
// quick toggles from pulling the alpha in opposite directions.
void SkinListSelectorController::ToggleSelect(bool state) {
  selected_ = state;
  FadeGroup* g = selectorGroup.get();
  if (!g) return;
  tweens().killByTarget(g);
  tweens().fade({*g, g->lifetime()}, state ? 1.0f : 0.0f, duration ? duration->value : 0.2f).setUpdate(true);
}

// ------------------------------------------------------------------ CarouselController

void CarouselController::onCreate() {
  Entity* slots = positionParent.get();
  if (!slots || !skinHolder || skinHolder->Length() == 0) {
    log::error("CarouselController on {}: needs its slots and a skin list", entityName());
    return;
  }
  children.clear();
  for (Entity* c : slots->children()) children.emplace_back(c);
  const int n = slotCount(), count = skinHolder->Length();
  // An index outside the slots falls back to the centre: 5 slots give 5 / 2 = 2.
  if (currentMiddleElementIndex < 0 || currentMiddleElementIndex >= n) currentMiddleElementIndex = n / 2;
  skins.clear();
  for (int i = 0; i < n; ++i) {
    Entity* slot = children[i].get();
    Entity* e = instantiate(skinIcon, slot->position(), 0, slot, slot->scene());
    auto* icon = e ? e->getComponent<SelectedSkinIconController>() : nullptr;
    if (!icon) {
      log::error("CarouselController on {}: the card template gives no SelectedSkinIconController", entityName());
      if (e) e->destroy();
      // With no cards left, Step and BuyMiddle return without doing anything.
      skins.clear();
      return;
    }
    if (buyModal.get()) icon->buyModal = buyModal;
    // Skins repeat when there are fewer of them than slots: 5 slots and 3 skins show 0, 1, 2, 0,
    // 1.
    icon->SetInformation(skinHolder->Item(i % count));
    skins.emplace_back(icon);
  }
  // The cards are named by their slots: the middle one, its neighbours and the two edges.
  middleSlot_ = currentMiddleElementIndex;
  currentAfterMiddleElementIndex = wrap(currentMiddleElementIndex - 1, n);
  currentBeforeMiddleElementIndex = wrap(currentMiddleElementIndex + 1, n);
  currentLeftEdgeElementIndex = 0;
  currentRightEdgeElementIndex = n - 1;
  for (int i = 0; i < n; ++i) i == currentMiddleElementIndex ? skins[i].get()->Select() : skins[i].get()->Deselect();
  // Matches the i % count used for the cards, so the strip marks the skin the middle card shows.
  currentSkinHolderIndex = wrap(currentMiddleElementIndex, count);
  if (Entity* list = listParent.get()) {
    for (Entity* c : std::vector<Entity*>(list->children().begin(), list->children().end())) c->destroy();
    skinListInstances.clear();
    for (int i = 0; i < count; ++i) {
      Entity* e = instantiate(skinListIconPrefab, list->position(), 0, list, list->scene());
      auto* entry = e ? e->getComponent<SkinListSelectorController>() : nullptr;
      if (!entry) continue;
      entry->SetInformation(skinHolder->Item(i));
      entry->ToggleSelect(false);
      skinListInstances.emplace_back(entry);
    }
    if (currentSkinHolderIndex < int(skinListInstances.size()))
      if (auto* e = skinListInstances[currentSkinHolderIndex].get()) e->ToggleSelect(true);
  }
}

SelectedSkinIconController* CarouselController::Middle() const {
  return currentMiddleElementIndex >= 0 && currentMiddleElementIndex < int(skins.size()) ? skins[currentMiddleElementIndex].get() : nullptr;
}

void CarouselController::BuyMiddle() {
  if (isMoving) return;
  if (SelectedSkinIconController* m = Middle()) m->BuySkin();
}

// Every card moves one slot (left for a positive direction, right otherwise); the one that leaves by
// one edge comes in at the other, hidden while it travels, showing the skin next in line there.
void CarouselController::Step(int direction) {
  const int n = slotCount(), count = skinHolder ? skinHolder->Length() : 0;
  // A step asked for during a slide is dropped, not queued.
  if (isMoving || n == 0 || int(skins.size()) != n || count == 0) return;
  const int d = direction > 0 ? 1 : -1;
  if (currentSkinHolderIndex < int(skinListInstances.size()))
    if (auto* e = skinListInstances[currentSkinHolderIndex].get()) e->ToggleSelect(false);
  currentSkinHolderIndex = wrap(currentSkinHolderIndex + d, count);
  if (currentSkinHolderIndex < int(skinListInstances.size()))
    if (auto* e = skinListInstances[currentSkinHolderIndex].get()) e->ToggleSelect(true);
  isMoving = true;
  // Slots are read from the cards' parents before any MoveTo below changes those parents.
  std::vector<int> slotOf(n, 0);
  for (int k = 0; k < n; ++k)
    for (int s = 0; s < n; ++s)
      if (skins[k].get() && skins[k].get()->entity().parent() == children[s].get()) slotOf[k] = s;
  // Example with 5 slots and d = 1: the card in slot 3 goes to 2, and the one in slot 0 leaves and
  // gets wrap(-1, 5) = 4, the arriving slot.
  const int leaving = d > 0 ? 0 : n - 1;
  const int arriving = d > 0 ? n - 1 : 0;
  std::vector<int> newSlot(n, 0);
  int wrapping = -1;
  for (int k = 0; k < n; ++k) {
    newSlot[k] = wrap(slotOf[k] - d, n);
    if (slotOf[k] == leaving) wrapping = k;
    else if (SelectedSkinIconController* icon = skins[k].get()) icon->MoveTo(children[newSlot[k]].get());
  }
  // Turns a slot into the card that now stands in it. After the first step of the example, with
  // middle slot 2, card 3 stands there and becomes currentMiddleElementIndex.
  auto cardAt = [&](int slot) {
    for (int k = 0; k < n; ++k)
      if (newSlot[k] == wrap(slot, n)) return k;
    return 0;
  };
  currentMiddleElementIndex = cardAt(middleSlot_);
  currentAfterMiddleElementIndex = cardAt(middleSlot_ - 1);
  currentBeforeMiddleElementIndex = cardAt(middleSlot_ + 1);
  currentLeftEdgeElementIndex = cardAt(0);
  currentRightEdgeElementIndex = cardAt(n - 1);
  if (SelectedSkinIconController* w = wrapping >= 0 ? skins[wrapping].get() : nullptr) {
    // The new skin's distance from the current one equals the slot's distance from the middle.
    // With 5 slots, 3 skins, middle slot 2 and current skin 0 after a step with d = 1, slot 4 gets
    // wrap(0 + 4 - 2, 3) = 2, next after skin 1 in slot 3.
    w->SetInformation(skinHolder->Item(wrap(currentSkinHolderIndex + (arriving - middleSlot_), count)));
    w->Hide();
    CarouselController* self = this;
    // The slide may end after either object is gone, so both are reached through handles. Clearing
    // isMoving in the callback reopens Step and BuyMiddle.
    Handle<SelectedSkinIconController> wh(w);
    Handle<CarouselController> me(self);
    w->MoveTo(children[arriving].get(), [me, wh] {
      if (auto* c = wh.get()) c->Show();
      if (auto* m = me.get()) m->isMoving = false;
    });
  } else {
    // No card wraps around, so no callback would clear the flag.
    isMoving = false;
  }
  for (int k = 0; k < n; ++k)
    if (k != currentMiddleElementIndex)
      if (auto* icon = skins[k].get(); icon && icon->selected()) icon->Deselect();
  if (auto* a = skins[currentAfterMiddleElementIndex].get()) a->Deselect();
  if (auto* b = skins[currentBeforeMiddleElementIndex].get()) b->Deselect();
  // Must come last: with a single slot the neighbour indexes wrap to the middle card itself, which
  // has just been deselected.
  if (auto* m = Middle()) m->Select();
}

// ------------------------------------------------------------------ registry

DL_REGISTER_TYPE(SelectedSkinIconController, Component) {
  t.field("selectSize", &SelectedSkinIconController::selectSize);
  t.field("deselectFadeAmount", &SelectedSkinIconController::deselectFadeAmount);
  t.field("effectDuration", &SelectedSkinIconController::effectDuration);
  t.field("group", &SelectedSkinIconController::group);
  t.field("textDebug", &SelectedSkinIconController::textDebug);
  t.field("lockInstance", &SelectedSkinIconController::lockInstance);
  t.field("priceText", &SelectedSkinIconController::priceText);
  t.field("buyButton", &SelectedSkinIconController::buyButton);
  t.field("wearText", &SelectedSkinIconController::wearText);
  t.field("previewParent", &SelectedSkinIconController::previewParent);
  t.field("buyModal", &SelectedSkinIconController::buyModal);
  t.field("coinManager", &SelectedSkinIconController::coinManager);
  t.field("chosenSkin", &SelectedSkinIconController::chosenSkin);
  t.method("Select", &SelectedSkinIconController::Select);
  t.method("Deselect", &SelectedSkinIconController::Deselect);
  t.method("Hide", &SelectedSkinIconController::Hide);
  t.method("Show", &SelectedSkinIconController::Show);
  t.method("BuySkin", &SelectedSkinIconController::BuySkin);
}

DL_REGISTER_TYPE(SkinListSelectorController, Component) {
  t.field("selectorGroup", &SkinListSelectorController::selectorGroup);
  t.field("duration", &SkinListSelectorController::duration);
  t.field("lockInstance", &SkinListSelectorController::lockInstance);
  t.method("ToggleLockState", &SkinListSelectorController::ToggleLockState);
  t.method("ToggleSelect", &SkinListSelectorController::ToggleSelect);
}

// currentMiddleElementIndex is the one index registered; onCreate works out the others from it.
DL_REGISTER_TYPE(CarouselController, Component) {
  t.field("skinHolder", &CarouselController::skinHolder);
  t.field("positionParent", &CarouselController::positionParent);
  t.field("listParent", &CarouselController::listParent);
  t.field("skinIcon", &CarouselController::skinIcon);
  t.field("skinListIconPrefab", &CarouselController::skinListIconPrefab);
  t.field("buyModal", &CarouselController::buyModal);
  t.field("currentMiddleElementIndex", &CarouselController::currentMiddleElementIndex);
  t.method("Step", &CarouselController::Step);
  t.method("BuyMiddle", &CarouselController::BuyMiddle);
}

}  // namespace dl
