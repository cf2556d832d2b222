/*
 * Drives the shop screen: its pages, tabs, loading and waiting overlays, the yes/no purchase modal
 * and the most popular badge. Pages open and close as routines that switch one block at a time,
 * and a flag keeps two page changes from overlapping. The overlays and the modal share two
 * helpers, one switching a group's input at once and one fading it in real time. Events from
 * IAPController end the loading wait and raise or drop the purchase overlay. Whoever awaits the
 * modal reads its answer afterwards and closes it with Hide.
 */
#include "game/Objects/Store/StoreFront.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Store/IAPController.h"

namespace dl {

namespace {
TweenEngine& tweens() { return Engine::current().system<TweenEngine>(); }

// Fades a group to the given alpha, replacing any fade in progress; without the kill, an opening
// and a closing fade could both write the same alpha. A null group is ignored.
void fadeGroup(FadeGroup* g, float to, float seconds) {
  if (!g) return;
  tweens().killByTarget(g);
  // Real time: the shop may open while the game is paused.
  tweens().fade({*g, g->lifetime()}, to, seconds).setUpdate(true);
}

// Switches input without touching alpha, so callers can accept or release clicks at once while a
// fade is still running.
void setGroup(FadeGroup* g, bool on) {
  if (!g) return;
  g->interactable = on;
  g->blocksHits = on;
}
}  // namespace

// ------------------------------------------------------------------ StoreFrontController

std::vector<Entity*> StoreFrontController::blocks() const {
  // Returns a copy, since the routines below suspend between blocks and the live child list could
  // change meanwhile. The entries are plain pointers, so blocks must not be destroyed during such
  // a walk.
  Entity* p = parentStoreBlocks.get();
  if (!p) return {};
  return std::vector<Entity*>(p->children().begin(), p->children().end());
}

// Turns the holder on first, then the blocks in child order. The wait also follows the last block,
// so four blocks with a step of 0.1 take about 0.4 seconds before an awaiting caller continues.
Routine StoreFrontController::OpenStoreFront() {
  if (Entity* h = storeFrontBlockHolder.get()) h->setActive(true);
  for (Entity* b : blocks()) {
    b->setActive(true);
    co_await WaitRealSeconds{timeBetweenStoreBlockStep};
  }
}

// Mirrors the opening: the holder goes off last, so it does not cut the block by block closing
// short.
Routine StoreFrontController::CloseStoreFront() {
  for (Entity* b : blocks()) {
    b->setActive(false);
    co_await WaitRealSeconds{timeBetweenStoreBlockStep};
  }
  if (Entity* h = storeFrontBlockHolder.get()) h->setActive(false);
}

// Reaches the same end state as OpenStoreFront within the call, which suits setup code that cannot
// wait.
void StoreFrontController::OpenWithoutFanfare() {
  if (Entity* h = storeFrontBlockHolder.get()) h->setActive(true);
  for (Entity* b : blocks()) b->setActive(true);
}

void StoreFrontController::CloseWithoutFanfare() {
  for (Entity* b : blocks()) b->setActive(false);
  if (Entity* h = storeFrontBlockHolder.get()) h->setActive(false);
}

// ------------------------------------------------------------------ StoreFrontSelectionController

void StoreFrontSelectionController::onCreate() {
  // Every page is closed first, whatever state the scene left it in, so that only the start page
  // ends up open.
  for (auto& h : storeFrontControllers)
    if (StoreFrontController* c = h.get()) c->CloseWithoutFanfare();
  if (storeFrontControllers.empty()) return;
  // The start page must be a valid index before it is used to look up the list below.
  if (currentlySelected < 0 || currentlySelected >= int(storeFrontControllers.size())) {
    log::warn("StoreFrontSelectionController on {}: start page {} is not one of its {} pages; showing the first",
              entityName(), currentlySelected, storeFrontControllers.size());
    currentlySelected = 0;
  }
  currentStoreFrontController = storeFrontControllers[currentlySelected];
  if (StoreFrontController* c = currentStoreFrontController.get()) c->OpenWithoutFanfare();
  showPageNumber();
}

// Counts from 1 for the player: index 0 of three pages reads "1 / 3".
void StoreFrontSelectionController::showPageNumber() {
  if (Label* l = pageText.get()) l->text = std::to_string(currentlySelected + 1) + " / " + std::to_string(storeFrontControllers.size());
}

void StoreFrontSelectionController::OnNextButton() { go(+1); }
void StoreFrontSelectionController::OnPrevButton() { go(-1); }

// Begins a page change in the given direction. Presses made while a change is running are dropped,
// not queued.
void StoreFrontSelectionController::go(int step) {
  if (isLoading || storeFrontControllers.empty()) return;
  const int n = int(storeFrontControllers.size());
  isLoading = true;
  // Wraps at both ends. The extra + n is needed because % keeps the sign: from page 0 of 3, a step
  // of -1 gives -1, then 2, the last page; from page 2, +1 gives 3 and wraps to 0.
  currentlySelected = ((currentlySelected + step) % n + n) % n;
  showPageNumber();
  startRoutine(change(currentlySelected));
}

// Closes the old page completely before opening the new one. An empty page handle is skipped.
// isLoading is released only at the end, so the routine must finish before the buttons respond
// again.
Routine StoreFrontSelectionController::change(int next) {
  if (StoreFrontController* c = currentStoreFrontController.get()) co_await c->CloseStoreFront();
  currentStoreFrontController = storeFrontControllers[next];
  if (StoreFrontController* c = currentStoreFrontController.get()) co_await c->OpenStoreFront();
  isLoading = false;
}

// ------------------------------------------------------------------ StoreLoadingController

void StoreLoadingController::onCreate() {
  // The starting state is set directly, without a fade: overlay opaque and taking input, shop
  // invisible.
  if (FadeGroup* g = group.get()) {
    setGroup(g, true);
    g->alpha = 1;
  }
  if (FadeGroup* s = storeCanvasGroup.get()) s->alpha = 0;
}

// Picks how the wait will end: at once if the store is already connected, by the timer if there is
// no controller, or otherwise by the controller's answer.
void StoreLoadingController::onEnable() {
  IAPController* c = IAPController::instance();
  if (c && c->IsConnected()) {
    isConnecting = false;
    // Keeps update() from starting the same fade a second time when the timer runs out.
    done = true;
    HideLoading();
    return;
  }
  if (!c) {
    // Without a controller nothing will answer: the shop shows what it can once the timer ran out.
    log::warn("StoreLoadingController on {}: no purchase controller", entityName());
    // update() hides the overlay only while this is false, so clearing it lets the timer alone end
    // the wait.
    isConnecting = false;
    return;
  }
  StoreLoadingController* self = this;
  // Connected or not, an answer ends the wait: the overlay never stays up for a failed attempt.
  sub_ = c->OnConnect.add([self] { self->DoneConnecting(); }, this, 0, lifetime());
}

void StoreLoadingController::onDestroy() { sub_.reset(); }

void StoreLoadingController::update() {
  if (done) return;
  // Unscaled time keeps the countdown running while the game is paused.
  timer -= time().unscaledDeltaTime;
  // Both conditions must hold: a timer that runs out during a connection attempt does not hide the
  // overlay until isConnecting is cleared.
  if (timer < 0 && !isConnecting) {
    done = true;
    HideLoading();
  }
}

void StoreLoadingController::HideLoading() {
  FadeGroup* g = group.get();
  // Input is released before the fade starts, so the fading overlay does not hold up the shop for
  // another 0.4 seconds.
  setGroup(g, false);
  fadeGroup(g, 0, 0.4f);
  fadeGroup(storeCanvasGroup.get(), 1, 0.3f);
}

// Brings back the overlay only; the shop's own group keeps its alpha and the done flag is
// unchanged.
void StoreLoadingController::ShowLoading() {
  FadeGroup* g = group.get();
  setGroup(g, true);
  fadeGroup(g, 1, 0.4f);
}

// ------------------------------------------------------------------ StoreWaitingForPurchaseController

void StoreWaitingForPurchaseController::onStart() {
  // The check spares an overlay that was already raised before this start ran.
  if (FadeGroup* g = group.get(); g && !showing()) g->alpha = 0;
  IAPController* c = IAPController::instance();
  if (!c) return;
  StoreWaitingForPurchaseController* self = this;
  // One event raises the overlay and either purchase outcome drops it. The outcomes are not
  // filtered by product, so the overlay goes away whichever item they concern.
  subs_.add(c->OnBlockScreen.add([self] { self->ShowAwaiting(); }, this, 1, lifetime()));
  subs_.add(c->OnPurchaseFailed.add([self](const Transaction& t) { self->HideAwaiting(t); }, this, 2, lifetime()));
  subs_.add(c->OnPurchaseSuccess.add([self](const StoreProduct& p) { self->HideAwaitingProduct(p); }, this, 3, lifetime()));
}

void StoreWaitingForPurchaseController::onDestroy() { subs_.clear(); }

// There is no separate flag: blocksHits, set and cleared through setGroup, doubles as the visible
// state.
bool StoreWaitingForPurchaseController::showing() const {
  FadeGroup* g = group.get();
  return g && g->blocksHits;
}

// Shows at full alpha without a fade, so the screen is covered and blocked from the first moment
// of the purchase.
void StoreWaitingForPurchaseController::ShowAwaiting() {
  if (FadeGroup* g = group.get()) {
    setGroup(g, true);
    g->alpha = 1;
  }
}

void StoreWaitingForPurchaseController::hide() {
  if (FadeGroup* g = group.get()) {
    setGroup(g, false);
    g->alpha = 0;
  }
}

// Both only adapt an event's signature to hide(); the arguments are not needed.
void StoreWaitingForPurchaseController::HideAwaiting(const Transaction&) { hide(); }
void StoreWaitingForPurchaseController::HideAwaitingProduct(const StoreProduct&) { hide(); }

// ------------------------------------------------------------------ BuyModalHandler

void BuyModalHandler::onCreate() {
  if (FadeGroup* g = group.get()) {
    setGroup(g, false);
    g->alpha = 0;
  }
}

// Opens the modal, fills it and finishes once Yes or No was pressed. The caller then reads anwser
// and must call Hide, as the modal stays open by itself. The name is taken by value because the
// routine outlives the call that started it.
Routine BuyModalHandler::ShowModal(std::string skinName, int cost, TemplateRef display) {
  // The previous answer has to be cleared first, or the wait at the end would finish immediately
  // with the old result.
  anwser = false;
  hasAnwsered = false;
  open_ = true;
  FadeGroup* g = group.get();
  setGroup(g, true);
  fadeGroup(g, 1, 0.4f);
  if (auto* t = title.get()) t->FormatText({skinName});
  if (auto* t = subtitle.get()) t->FormatText({std::to_string(cost)});
  // Without a wallet the balance reads 0.
  if (auto* t = currentCoins.get()) t->FormatText({std::to_string(coinManager ? coinManager->CollectedCoins() : 0)});
  if (Entity* parent = icon.get()) {
    // Clears the display of the previous question, iterating over a copy because destroy() can
    // alter the child list.
    for (Entity* child : std::vector<Entity*>(parent->children().begin(), parent->children().end())) child->destroy();
    Entity* shown = display.valid() ? instantiate(display, parent->position(), 0, parent, parent->scene()) : nullptr;
    // The display takes the icon's frame, whatever size its template was drawn for.
    if (auto* r = shown ? shown->getComponent<RectTransform>() : nullptr) {
      // Anchors on opposite corners tie the size to the parent, and a zero sizeDelta and offset
      // then leave no margin: in a 200 by 100 frame the display is 200 by 100.
      r->anchorMin = {0, 0};
      r->anchorMax = {1, 1};
      r->sizeDelta = {0, 0};
      r->anchoredPosition = {0, 0};
    }
  }
  BuyModalHandler* self = this;
  co_await WaitUntil{[self] { return self->hasAnwsered; }};
}

// Only records the answer; the waiting ShowModal notices hasAnwsered and returns to its caller,
// which does the buying.
void BuyModalHandler::Yes() {
  anwser = true;
  hasAnwsered = true;
}

void BuyModalHandler::No() {
  anwser = false;
  hasAnwsered = true;
}

// Closes the view but sets no answer, so it belongs after Yes or No has let ShowModal finish.
void BuyModalHandler::Hide() {
  open_ = false;
  FadeGroup* g = group.get();
  setGroup(g, false);
  fadeGroup(g, 0, 0.4f);
}

// ------------------------------------------------------------------ tabs

void TabButtonRenderer::SetEnabled(bool isEnabled) {
  // The two backgrounds are switched in opposite directions, so at most one shows; either may be
  // absent.
  if (Image* s = selectedbuttonBackground.get()) s->entity().setActive(isEnabled);
  if (Image* d = deselectedButtonBackground.get()) d->entity().setActive(!isEnabled);
}

// Shows one tab with its background and button state. An index outside tabs is ignored before
// anything changes, so the current tab stays.
void TabsController::SwitchTo(int index) {
  if (index < 0 || index >= int(tabs.size())) return;
  // Everything goes off before the chosen entries go on, so the result does not depend on which
  // tab was open. Choosing the current tab again therefore switches it off and on.
  for (auto& t : tabs)
    if (Entity* e = t.get()) e->setActive(false);
  for (auto& b : backgrounds)
    if (Entity* e = b.get()) e->setActive(false);
  for (auto& r : tabRenderers)
    if (TabButtonRenderer* e = r.get()) e->SetEnabled(false);
  if (Entity* e = tabs[index].get()) e->setActive(true);
  // backgrounds and tabRenderers may be shorter than tabs: with three tabs and two backgrounds,
  // index 2 opens its tab without a background.
  if (index < int(backgrounds.size()))
    if (Entity* e = backgrounds[index].get()) e->setActive(true);
  if (index < int(tabRenderers.size()))
    if (TabButtonRenderer* r = tabRenderers[index].get()) r->SetEnabled(true);
  current = index;
}

// ------------------------------------------------------------------ MostPopularController

void MostPopularController::onCreate() { refresh(); }
// Compares again on each enable, so a stored choice that changed while this was hidden is picked
// up.
void MostPopularController::onEnable() { refresh(); }

// Shows the badge only when the stored value equals this ID: with 2 stored, the product with ID 2
// carries it. Without a stored variable the badge is off.
void MostPopularController::refresh() {
  Entity* badge = mostPopInstance.get();
  if (!badge) return;
  // A product without an ID never carries the badge, whatever is stored.
  badge->setActive(ID >= 0 && mostPopularSelected && mostPopularSelected->LatestValue() == ID);
}

// ------------------------------------------------------------------ registry

DL_REGISTER_TYPE(StoreFrontController, Component) {
  t.field("parentStoreBlocks", &StoreFrontController::parentStoreBlocks);
  t.field("timeBetweenStoreBlockStep", &StoreFrontController::timeBetweenStoreBlockStep);
  t.field("storeFrontBlockHolder", &StoreFrontController::storeFrontBlockHolder);
  t.method("OpenWithoutFanfare", &StoreFrontController::OpenWithoutFanfare);
  t.method("CloseWithoutFanfare", &StoreFrontController::CloseWithoutFanfare);
}

// currentlySelected serves as the start page when set in data and as the current page afterwards.
DL_REGISTER_TYPE(StoreFrontSelectionController, Component) {
  t.field("storeFrontControllers", &StoreFrontSelectionController::storeFrontControllers);
  t.field("currentlySelected", &StoreFrontSelectionController::currentlySelected);
  t.field("pageText", &StoreFrontSelectionController::pageText);
  t.method("OnNextButton", &StoreFrontSelectionController::OnNextButton);
  t.method("OnPrevButton", &StoreFrontSelectionController::OnPrevButton);
}

DL_REGISTER_TYPE(StoreLoadingController, Component) {
  t.field("group", &StoreLoadingController::group);
  t.field("storeCanvasGroup", &StoreLoadingController::storeCanvasGroup);
  t.field("timer", &StoreLoadingController::timer);
  t.method("ShowLoading", &StoreLoadingController::ShowLoading);
  t.method("HideLoading", &StoreLoadingController::HideLoading);
  t.method("StartLoader", &StoreLoadingController::StartLoader);
  t.method("EndLoader", &StoreLoadingController::EndLoader);
  t.method("DoneConnecting", &StoreLoadingController::DoneConnecting);
}

// Only the showing side is registered as a method; hiding is left to the purchase events.
DL_REGISTER_TYPE(StoreWaitingForPurchaseController, Component) {
  t.field("group", &StoreWaitingForPurchaseController::group);
  t.method("ShowAwaiting", &StoreWaitingForPurchaseController::ShowAwaiting);
}

// ShowModal is not registered, since it is a routine that code has to await; Yes, No and Hide are
// plain calls that can be bound by name.
DL_REGISTER_TYPE(BuyModalHandler, Component) {
  t.field("title", &BuyModalHandler::title);
  t.field("subtitle", &BuyModalHandler::subtitle);
  t.field("currentCoins", &BuyModalHandler::currentCoins);
  t.field("icon", &BuyModalHandler::icon);
  t.field("coinManager", &BuyModalHandler::coinManager);
  t.field("group", &BuyModalHandler::group);
  t.method("Yes", &BuyModalHandler::Yes);
  t.method("No", &BuyModalHandler::No);
  t.method("Hide", &BuyModalHandler::Hide);
}

DL_REGISTER_TYPE(TabButtonRenderer, Component) {
  t.field("selectedbuttonBackground", &TabButtonRenderer::selectedbuttonBackground);
  t.field("deselectedButtonBackground", &TabButtonRenderer::deselectedButtonBackground);
  t.method("SetEnabled", &TabButtonRenderer::SetEnabled);
}

DL_REGISTER_TYPE(TabsController, Component) {
  t.field("tabs", &TabsController::tabs);
  t.field("backgrounds", &TabsController::backgrounds);
  t.field("tabRenderers", &TabsController::tabRenderers);
  t.method("SwitchTo", &TabsController::SwitchTo);
}

DL_REGISTER_TYPE(MostPopularController, Component) {
  t.field("ID", &MostPopularController::ID);
  t.field("mostPopularSelected", &MostPopularController::mostPopularSelected);
  t.field("mostPopInstance", &MostPopularController::mostPopInstance);
}

}  // namespace dl
