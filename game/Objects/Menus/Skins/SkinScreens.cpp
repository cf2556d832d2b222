/*
 * Runs the skin menu and dresses the creature in the chosen skin. SkinSelectController keeps one
 * current skin id; paging, skin buttons and purchases end in its Show(), which redraws the screen
 * from that id. Its Buy() unlocks the shown skin and stores it as worn; BuySkinButton gets there
 * through a dialog and a payment, Confirm() without them. The skin buttons listen to the stored
 * values and call back into Show(), so a change of the worn skin moves the preview along.
 * SkinLoader reads the stored choice and copies the look onto the creature's own parts.
 */
#include "game/Objects/Menus/Skins/SkinScreens.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/Objects/Progression/Currency/CurrencyViews.h"
#include "game/HelperScripts/EventSystem/DesignEvents.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Progression/PlayerInformationScriptable.h"
#include "game/Objects/Progression/Skins/SkinHolder.h"

namespace dl {

namespace {
// The child list is copied first, because destroying a child while walking the parent's own list
// could change that list under the loop. With an invalid template the parent ends up empty.
void replaceChildren(Entity& parent, const TemplateRef& t) {
  for (Entity* child : std::vector<Entity*>(parent.children().begin(), parent.children().end())) child->destroy();
  if (t.valid()) instantiate(t, parent.position(), 0, &parent, parent.scene());
}
}  // namespace

// ------------------------------------------------------------------ SkinSelectController

void SkinSelectController::onCreate() {
  if (!skins || skins->Length() == 0) {
    log::error("The skin screen on {} has no skins", entityName());
    return;
  }
  const int stored = selectedSkin ? selectedSkin->LatestValue() : 0;
  SkinInformationHolder* s = skins->GetSkinInformationHolder(stored < 0 ? 0 : stored);
  Show(s ? s->id : 0);
}

SkinInformationHolder* SkinSelectController::GetSelectedSkinInformation() const {
  return skins ? skins->GetSkinInformationHolder(currentSkinID) : nullptr;
}

// The screen is derived again from the one id, so this can be called repeatedly. An unknown id
// returns before anything is touched and leaves the former skin on show.
void SkinSelectController::Show(int id) {
  SkinInformationHolder* s = skins ? skins->GetSkinInformationHolder(id) : nullptr;
  if (!s) return;
  currentSkinID = s->id;
  if (Entity* p = fullSkinHolder.get()) replaceChildren(*p, s->UIRenderer);
  if (Label* l = skinNameText.get()) l->text = localization(engine()).text(s->skinName);
  // One of three states results: open and not worn offers the confirm button, open and worn shows
  // the mark, locked shows the buy button. With skipUnlockedCheck set each skin counts as open, so
  // the buy button stays hidden.
  const bool open = s->IsUnlocked() || skipUnlockedCheck;
  // The free pick may take the skin worn now as well; elsewhere the worn one is marked, not offered.
  const bool worn = !skipUnlockedCheck && selectedSkin && selectedSkin->LatestValue() == s->id;
  if (Entity* c = confirmButton.get()) c->setActive(open && !worn);
  if (Entity* w = wornMark.get()) w->setActive(open && worn);
  if (Entity* b = buyButton.get()) b->setActive(!open);
  if (LocalizedFormattedTextFiller* f = buyButtonFiller.get(); f && !open) f->FormatText({std::to_string(s->price)});
  if (AffordableButton* a = buyAffordable.get()) a->SetPrice(open ? -1 : s->price);
  currentlyClicked.reset();
  for (auto& h : selectors) {
    PlayerSkinSelector* sel = h.get();
    if (!sel || !sel->skinInformation) continue;
    if (sel->skinInformation->id == s->id) {
      sel->Click();
      currentlyClicked.reset(sel);
    } else {
      sel->Unclick();
    }
  }
}

void SkinSelectController::addSelector(PlayerSkinSelector* sel) {
  for (auto& h : selectors)
    if (h.get() == sel) return;
  selectors.emplace_back(sel);
}

void SkinSelectController::OnClick(PlayerSkinSelector* selector) {
  if (selector && selector->skinInformation) Show(selector->skinInformation->id);
}

void SkinSelectController::ShowButton(SkinInformationHolder* holder) {
  if (!holder) return;
  PlayerSkinSelector* found = nullptr;
  for (auto& h : selectors)
    if (PlayerSkinSelector* sel = h.get(); sel && sel->skinInformation && sel->skinInformation->id == holder->id) found = sel;
  if (found) found->OnClick();
  else Show(holder->id);
}

void SkinSelectController::Next() {
  if (!skins || skins->Length() == 0) return;
  int i = skins->IndexOf(currentSkinID);
  if (i < 0) i = 0;
  // The modulo wraps the end to the start: with 5 skins, index 4 goes to (4 + 1) % 5 = 0. The
  // empty list is turned away above, since the modulo would divide by zero.
  Show(skins->Item((i + 1) % skins->Length())->id);
}

void SkinSelectController::Prev() {
  if (!skins || skins->Length() == 0) return;
  const int i = skins->IndexOf(currentSkinID);
  // Index 0 and an id not found (-1) both go to the last skin, index 4 of 5; index 3 goes to 2.
  Show(skins->Item(i <= 0 ? skins->Length() - 1 : i - 1)->id);
}

void SkinSelectController::Confirm() {
  SkinInformationHolder* s = GetSelectedSkinInformation();
  if (!s) return;
  if (!s->IsUnlocked() && !skipUnlockedCheck) {
    log::warn("The skin {} is not owned: it is bought, not confirmed", s->id);
    return;
  }
  Buy();
}

// Takes no payment itself: for a locked skin the price has to be settled before, as purchase()
// does, unless it is the free pick. It acts on the skin being shown, so the right one must be on
// show first.
void SkinSelectController::Buy() {
  SkinInformationHolder* s = GetSelectedSkinInformation();
  if (!s || confirming_) return;
  // Setting the values and calling changedSkin can run other code that comes back here; the flag
  // turns such a nested call away. It is cleared before onStepDialog, so a listener there may
  // start a new confirm.
  confirming_ = true;
  sendDesignEvent("PLAYER:SKIN_SELECTED", static_cast<float>(s->id));
  s->SetUnlocked(1);
  // The free pick gives one skin: later confirms follow the usual rule.
  skipUnlockedCheck = false;
  if (selectedSkin) selectedSkin->SetValue(s->id);
  // The listeners in the skin buttons may have faded the highlight, or there may be no
  // selectedSkin to listen to, so the screen is drawn once more from the final state.
  Show(s->id);
  if (changedSkin) changedSkin->Call();
  confirming_ = false;
  onStepDialog.invoke();
}

// ------------------------------------------------------------------ BuySkinButton

void BuySkinButton::Buy() {
  SkinSelectController* c = skinSelectController.get();
  SkinInformationHolder* s = c ? c->GetSelectedSkinInformation() : nullptr;
  ToastPopUpSpawner* toasts = ToastPopUpSpawner::instance();
  if (!s || !coinManager || isAsking()) return;
  if (s->IsUnlocked()) return;
  if (!coinManager->CanUseAmount(s->price)) {
    if (toasts) toasts->ShowRed("SHOP_TOAST_NOT_ENOUGH_MONEY");
    return;
  }
  Entity* under = acceptPopUpParent.get() ? acceptPopUpParent.get() : entityPtr();
  Entity* copy = instantiate(acceptPopUpPrefab, Vec3{}, 0, under, entity().scene());
  AcceptPopUpController* p = copy ? copy->getComponentInChildren<AcceptPopUpController>() : nullptr;
  if (!p) {
    log::error("BuySkinButton on {}: the dialog template gives no AcceptPopUpController", entityName());
    // The copy is already in the scene; without a dialog component purchase() would have no answer
    // to wait for, so it is removed.
    if (copy) copy->destroy();
    return;
  }
  p->SetText(localization(engine()).format("SHOP_SKIN_ARE_YOU_SURE", localization(engine()).text(s->skinName), s->price));
  // popUp_ has to be set before the routine starts: purchase() takes an empty handle for a closed
  // dialog and would end as a no. The skin goes along as an id, because the screen may show
  // another one by the time of the answer.
  popUp_.reset(p);
  startRoutine(purchase(s->id));
}

Routine BuySkinButton::purchase(int skinId) {
  while (popUp_.get() && !popUp_.get()->hasResponded) co_await NextFrame{};
  // The wait ends with an answer or with the dialog gone; a dialog that vanished unanswered gives
  // null here and counts as no.
  AcceptPopUpController* p = popUp_.get();
  const bool yes = p && p->response;
  popUp_.reset();
  // Screen and skin are looked up afresh after the wait, since either may have gone. A skin
  // unlocked in the meantime ends the routine before the wallet is touched.
  SkinSelectController* c = skinSelectController.get();
  SkinInformationHolder* s = c && c->skins ? c->skins->GetSkinInformationHolder(skinId) : nullptr;
  if (!yes || !s || !c || s->IsUnlocked()) co_return;
  ToastPopUpSpawner* toasts = ToastPopUpSpawner::instance();
  // The balance may have changed while the question was open: checked and taken in one step.
  if (!coinManager->TrySpend(s->price)) {
    if (toasts) toasts->ShowRed("SHOP_TOAST_NOT_ENOUGH_MONEY");
    co_return;
  }
  // Buy() works on the skin shown, and the screen may have been paged on: the paid skin is brought
  // back first, or another one would be unlocked for the money.
  c->Show(skinId);
  c->Buy();
  if (toasts) toasts->ShowGreen("SHOP_TOAST_SKIN_BOUGHT");
}

// ------------------------------------------------------------------ PlayerSkinSelector

void PlayerSkinSelector::onCreate() {
  // Climbs from the parent upwards and stops at the first ancestor with a SkinSelectController.
  // Without one the button still draws itself, but a press does nothing.
  if (!skinSelectController.get())
    for (Entity* e = entity().parent(); e && !skinSelectController.get(); e = e->parent())
      skinSelectController.reset(e->getComponent<SkinSelectController>());
  if (!skinInformation) {
    log::error("The skin button {} has no skin", entityName());
    return;
  }
  // Registered before UpdatedButtons() below, because for the worn skin that call leads to Show(),
  // which highlights only the selectors in its list.
  if (SkinSelectController* c = skinSelectController.get()) c->addSelector(this);
  if (selectedSkinId) subs_.add(selectedSkinId->OnValueChangedCallbacks.add([this] { UpdatedButtons(); }, this, 0, lifetime()));
  if (skinInformation->isUnlocked)
    subs_.add(skinInformation->isUnlocked->OnValueChangedCallbacks.add([this] { UpdatedButtons(); }, this, 1, lifetime()));
  if (Button* b = getComponent<Button>()) subs_.add(b->clicked.add([this] { OnClick(); }, this, 2, lifetime()));
  if (Entity* p = buttonFadedImageParent.get())
    replaceChildren(*p, showColorSkin ? skinInformation->UIColorRenderer : skinInformation->fadedRenderer);
  if (FadeGroup* g = onClickedObject.get()) g->alpha = 0;
  UpdatedButtons();
}

// Runs at creation and on changes of the worn id or of this skin's unlocked value. The worn button
// presses itself, which moves the preview to its skin. That does not loop: Show() answers with
// Click() and Unclick(), which only fade.
void PlayerSkinSelector::UpdatedButtons() {
  if (!skinInformation) return;
  if (Entity* l = lockedOverlay.get()) l->setActive(!skinInformation->IsUnlocked() && !forceUnlock);
  const bool worn = selectedSkinId && selectedSkinId->LatestValue() == skinInformation->id;
  if (Entity* box = selectedSkinBox.get()) box->setActive(worn);
  if (worn) OnClick();
  else Unclick();
}

void PlayerSkinSelector::OnClick() {
  if (SkinSelectController* c = skinSelectController.get()) c->OnClick(this);
}

void PlayerSkinSelector::Click() { fadeTo(1, fadeInTime); }
void PlayerSkinSelector::Unclick() { fadeTo(0, fadeInTime * 0.5f); }

void PlayerSkinSelector::fadeTo(float alpha, float duration) {
  FadeGroup* g = onClickedObject.get();
  if (!g) return;
  // The running fade is killed before the alpha is compared. If Unclick() follows a Click() at
  // once, alpha is still 0 and the early return is taken; a fade left alive would then go on to 1.
  if (fade_.isActive()) fade_.kill();
  if (g->alpha == alpha) return;
  fade_ = engine().system<TweenEngine>().fade({*g, g->lifetime()}, alpha, duration);
}

// ------------------------------------------------------------------ FirstSkinPickController

bool FirstSkinPickController::HasPicked() const { return hasSelectedSkinBefore && hasSelectedSkinBefore->LatestValue() == 1; }

void FirstSkinPickController::onCreate() {
  if (HasPicked()) OnSkinPicked.invoke();
}

void FirstSkinPickController::SkinPicked() {
  // Written before the event, so that a listener asking HasPicked() already gets true.
  if (hasSelectedSkinBefore) hasSelectedSkinBefore->SetValue(1);
  OnSkinPicked.invoke();
}

// ------------------------------------------------------------------ SkinBugAvoider, SkinLoader

void SkinBugAvoider::onCreate() {
  if (!selectedSkinId || !skins || skins->Length() == 0) return;
  // Only negative ids are repaired; 0 and above are left alone. What gets stored is the first
  // entry's own id, which need not be 0.
  if (selectedSkinId->LatestValue() >= 0) return;
  log::warn("Auto select skin 0 as the user some how broke my game and now doesn't have a selected skin");
  SkinInformationHolder* first = skins->Item(0);
  selectedSkinId->SetValue(first->id);
  first->SetUnlocked(1);
}

void SkinLoader::UpdateSkin() {
  if (!playerInfo || !playerInfo->skinHolder) return;
  // The cast yields null when the profile's holder is of another kind; that is treated like an
  // unknown id, and the creature keeps its look.
  auto* holder = dynamic_cast<SkinHolder*>(playerInfo->skinHolder);
  const TemplateRef* look = holder ? holder->GetSkinRenderer(playerInfo->StoredChosenSkin()) : nullptr;
  if (!look || !look->valid()) return;  // an unknown id keeps the current look
  // The creature's parts stay (hit flashes and tests hold them by name); each part named in the skin's
  // look takes that part's shape and colours.
  Entity* copy = instantiate(*look, entity().position(), 0, nullptr, entity().scene());
  if (!copy) return;
  copy->setActive(false);
  for (Entity* part : copy->children()) {
    ShapeRenderer* from = part->getComponent<ShapeRenderer>();
    Entity* mine = entity().findChild(part->name());
    ShapeRenderer* to = mine ? mine->getComponent<ShapeRenderer>() : nullptr;
    // Assigning through the ShapeDesc base copies just that part and leaves the rest of the
    // renderer alone. Parts are matched by name, starting from the look's direct children; where
    // either side lacks the part or its ShapeRenderer, nothing is copied and the creature's part
    // stays as it was.
    if (from && to) static_cast<ShapeDesc&>(*to) = static_cast<const ShapeDesc&>(*from);
  }
  copy->destroy();
}

DL_REGISTER_TYPE(SkinSelectController, Component) {
  t.field("skipUnlockedCheck", &SkinSelectController::skipUnlockedCheck);
  t.field("onStepDialog", &SkinSelectController::onStepDialog);
  t.field("changedSkin", &SkinSelectController::changedSkin);
  t.field("buyAffordable", &SkinSelectController::buyAffordable);
  t.field("fullSkinHolder", &SkinSelectController::fullSkinHolder);
  t.field("selectedSkin", &SkinSelectController::selectedSkin);
  t.field("skins", &SkinSelectController::skins);
  t.field("confirmButton", &SkinSelectController::confirmButton);
  t.field("buyButton", &SkinSelectController::buyButton);
  t.field("wornMark", &SkinSelectController::wornMark);
  t.field("buyButtonFiller", &SkinSelectController::buyButtonFiller);
  t.field("skinNameText", &SkinSelectController::skinNameText);
  t.method("Next", &SkinSelectController::Next);
  t.method("Prev", &SkinSelectController::Prev);
  t.method("Confirm", &SkinSelectController::Confirm);
  t.method("Buy", &SkinSelectController::Buy);
}

DL_REGISTER_TYPE(PlayerSkinSelector, Component) {
  t.field("skinInformation", &PlayerSkinSelector::skinInformation);
  t.field("selectedSkinId", &PlayerSkinSelector::selectedSkinId);
  t.field("showColorSkin", &PlayerSkinSelector::showColorSkin);
  t.field("forceUnlock", &PlayerSkinSelector::forceUnlock);
  t.field("onClickedObject", &PlayerSkinSelector::onClickedObject);
  t.field("buttonFadedImageParent", &PlayerSkinSelector::buttonFadedImageParent);
  t.field("selectedSkinBox", &PlayerSkinSelector::selectedSkinBox);
  t.field("lockedOverlay", &PlayerSkinSelector::lockedOverlay);
  t.field("skinSelectController", &PlayerSkinSelector::skinSelectController);
  t.field("fadeInTime", &PlayerSkinSelector::fadeInTime);
  t.method("OnClick", &PlayerSkinSelector::OnClick);
  t.method("UpdatedButtons", &PlayerSkinSelector::UpdatedButtons);
}

DL_REGISTER_TYPE(FirstSkinPickController, Component) {
  t.field("OnSkinPicked", &FirstSkinPickController::OnSkinPicked);
  t.field("hasSelectedSkinBefore", &FirstSkinPickController::hasSelectedSkinBefore);
  t.method("SkinPicked", &FirstSkinPickController::SkinPicked);
}

DL_REGISTER_TYPE(BuySkinButton, Component) {
  t.field("coinManager", &BuySkinButton::coinManager);
  t.field("skinSelectController", &BuySkinButton::skinSelectController);
  t.field("acceptPopUpPrefab", &BuySkinButton::acceptPopUpPrefab);
  t.field("acceptPopUpParent", &BuySkinButton::acceptPopUpParent);
  t.method("Buy", &BuySkinButton::Buy);
}

DL_REGISTER_TYPE(SkinBugAvoider, Component) {
  t.field("selectedSkinId", &SkinBugAvoider::selectedSkinId);
  t.field("skins", &SkinBugAvoider::skins);
}

DL_REGISTER_TYPE(SkinLoader, Component) {
  t.field("playerInfo", &SkinLoader::playerInfo);
  t.method("UpdateSkin", &SkinLoader::UpdateSkin);
}

}  // namespace dl
