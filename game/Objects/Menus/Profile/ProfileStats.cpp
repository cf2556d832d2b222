/*
 * Changes the profile and keeps the upgrade controls in step with it: spending and returning stat
 * points, buying experience, resetting stats, paying out a round's experience and giving a
 * one-time gift. A stat rise takes two stages: LevelUp opens a dialog, and a routine waits for the
 * answer, spends the point, raises the stat and then tells its listeners. ProfileStatController
 * redraws from that signal and from the profile's own callbacks. Purchases take the price first
 * and change the profile only if that worked.
 */
#include "game/Objects/Menus/Profile/ProfileStats.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "game/HelperScripts/EventSystem/DesignEvents.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Objects/Player/SegmentBars.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"
#include "game/Objects/Progression/Currency/CoinManager.h"

namespace dl {

namespace {

// Gives the localization key of a stat's name; a value outside the enum falls through to an empty
// key.
const char* statNameKey(ePlayerStats s) {
  switch (s) {
    case ePlayerStats::SPEED: return "PLAYER_INFORMATION_STAT_NAME_SPEED";
    case ePlayerStats::STAMINA: return "PLAYER_INFORMATION_STAT_NAME_STAMINA";
    case ePlayerStats::HEALTH: return "PLAYER_INFORMATION_STAT_NAME_HEALTH";
  }
  return "";
}
const char* statEvent(ePlayerStats s) {
  switch (s) {
    case ePlayerStats::SPEED: return "PLAYER:SPEED";
    case ePlayerStats::STAMINA: return "PLAYER:STAMINA";
    case ePlayerStats::HEALTH: return "PLAYER:HEALTH";
  }
  return "";
}

}  // namespace

// ------------------------------------------------------------------ PlayerStatsLevelUp

void PlayerStatsLevelUp::UseStatPoint() {
  if (playerInformation) playerInformation->UseStatPoint();
}
void PlayerStatsLevelUp::ReturnStatPoint() {
  if (playerInformation) playerInformation->ReturnStatPoint();
}

// Returns true only when a question was opened; nothing is spent yet at that point. On false,
// answered is never called, so a caller must not wait for it.
bool PlayerStatsLevelUp::LevelUp(ePlayerStats stat, std::function<void(bool)> answered) {
  if (!playerInformation || !playerInformation->HasStatPoints()) return false;
  // popUp_ holds one dialog, so a second question would replace the one the running routine is
  // waiting on.
  if (isAsking()) {
    log::info("A stat question is already open; the new one is not asked");
    return false;
  }
  // Without a parent given, the dialog hangs under this component's own entity.
  Entity* under = acceptPopUpParent.get() ? acceptPopUpParent.get() : entityPtr();
  Entity* copy = instantiate(acceptPopUpPrefab, Vec3{}, 0, under, entity().scene());
  AcceptPopUpController* p = copy ? copy->getComponentInChildren<AcceptPopUpController>() : nullptr;
  if (!p) {
    log::error("PlayerStatsLevelUp on {}: the dialog template gives no AcceptPopUpController", entityName());
    // Removes a copy that cannot answer, which would otherwise stay on screen with no routine to
    // close it.
    if (copy) copy->destroy();
    return false;
  }
  // The finished piece, "+1 " and the localized stat name, is the argument of the question's text.
  const std::string what = "+1 " + localization(engine()).text(statNameKey(stat));
  p->SetText(localization(engine()).format("SHOP_STAT_ARE_YOU_SURE", what));
  // Set before the routine starts: its wait ends when popUp_ is empty, and that would count as a
  // "no".
  popUp_.reset(p);
  startRoutine(LevelUpWithConfirmation(stat, std::move(answered)));
  return true;
}

// Looks at the dialog once a frame until it has an answer or no longer exists; a vanished dialog
// counts as "no". The callback is taken by value because the routine outlives the LevelUp call
// that started it. Listeners and callback are told on "no" as well, with spent false.
Routine PlayerStatsLevelUp::LevelUpWithConfirmation(ePlayerStats stat, std::function<void(bool)> answered) {
  while (popUp_.get() && !popUp_.get()->hasResponded) co_await NextFrame{};
  AcceptPopUpController* p = popUp_.get();
  const bool yes = p && p->response;
  bool spent = false;
  // Checked again at "yes": the point may have gone while the question was open (a refund, a reset).
  if (yes && playerInformation) {
    PlayerPrefIntVariable* v = playerInformation->StatValue(stat);
    // The stat variable is tested first, so no point is used up when there is nothing to raise.
    // The level goes up only if UseStatPoint really took a point.
    if (v && playerInformation->UseStatPoint()) {
      v->SetValue(v->LatestValue() + 1);
      // Sent after the rise, so the event carries the new level: going from 3 to 4 reports 4.
      sendDesignEvent(statEvent(stat), static_cast<float>(v->LatestValue()));
      spent = true;
    }
  }
  if (p && !p->hasResponded) p->Accept();
  // Cleared before anyone is told, so listeners and the callback no longer find this question
  // open.
  popUp_.reset();
  OnDoneWithLevelUpConfirmation.invoke();
  if (answered) answered(spent);
}

// The reverse of a confirmed rise, without a question. A stat at 0 is left alone and returns no
// point; otherwise repeated calls would create points out of nothing.
void PlayerStatsLevelUp::Remove(ePlayerStats stat) {
  if (!playerInformation) return;
  PlayerPrefIntVariable* v = playerInformation->StatValue(stat);
  if (!v || v->LatestValue() <= 0) return;
  v->SetValue(v->LatestValue() - 1);
  playerInformation->ReturnStatPoint();
}

// ------------------------------------------------------------------ ProfileStatController

void ProfileStatController::onCreate() {
  // Only one of the two displays stays active: the slider when isUsingSlider is set, the dots
  // otherwise.
  if (DotsBarController* d = dotsBarController.get(); d && isUsingSlider) d->entity().setActive(false);
  if (Slider* s = progressSlider.get(); s && !isUsingSlider) s->entity().setActive(false);
  auto refresh = [this] { UpdateProfileStatText(); };
  // Three sources can change what is shown: an answered question, gained experience and a changed
  // number of points. All of them lead to the same full redraw.
  if (PlayerStatsLevelUp* l = levelUpper.get()) subs_.add(l->OnDoneWithLevelUpConfirmation.add(refresh, this, 0, lifetime()));
  if (playerInfo) {
    subs_.add(playerInfo->OnExpGained.add(refresh, this, 0, lifetime()));
    if (playerInfo->availablePoints) subs_.add(playerInfo->availablePoints->OnValueChangedCallbacks.add(refresh, this, 0, lifetime()));
  }
  if (Button* b = button.get()) {
    click_ = b->clicked.add(
        [this] {
          // Looked up at the press, not at creation, so a levelUpper that is gone by then is
          // simply ignored. No callback is passed; the redraw comes through
          // OnDoneWithLevelUpConfirmation.
          PlayerStatsLevelUp* l = levelUpper.get();
          if (!l) return;
          l->LevelUp(stat);
        },
        this, 0, lifetime());
  }
  UpdateProfileStatText();
}

void ProfileStatController::onDestroy() {
  subs_.clear();
  click_.reset();
}

// Works out everything anew from the profile: amount, bar and whether the button can be pressed. A
// missing stat variable counts as 0 points.
void ProfileStatController::UpdateProfileStatText() {
  if (!playerInfo) return;
  bool interactable = playerInfo->StoredAvailablePoints() > 0;
  PlayerPrefIntVariable* statValue = playerInfo->StatValue(stat);
  const int points = statValue ? statValue->LatestValue() : 0;
  if (stat == ePlayerStats::HEALTH) {
    // Health is stored in units and shown in fifths: 3 points on a base of 10 are 13 units, shown
    // as "2.6".
    const int units = points + playerInfo->baseHealth;
    if (Label* l = statAmount.get()) l->text = fmt::format("{:.1f}", units / 5.0f);
    if (DotsBarController* d = dotsBarController.get()) d->Init(statValue, playerInfo->baseHealth);
    const int cap = playerInfo->maxHealthUpgrades ? playerInfo->maxHealthUpgrades->value : 0;
    interactable = interactable && units <= cap;
  } else {
    // Speed and stamina share this branch and differ only in where base and cap come from; a
    // missing base or cap counts as 0.
    const bool speed = stat == ePlayerStats::SPEED;
    const float base = speed ? (playerInfo->baseSpeed ? playerInfo->baseSpeed->value : 0)
                             : (playerInfo->baseStamina ? playerInfo->baseStamina->value : 0);
    IntVariable* capVar = speed ? playerInfo->maxSpeedUpgrades : playerInfo->maxStaminaUpgrades;
    const float cap = capVar ? static_cast<float>(capVar->value) : 0;
    // A base of 4.5 with 3 points shows 7.5.
    const float shown = base + static_cast<float>(points);
    if (Label* l = statAmount.get()) l->text = fmt::format("{}", shown);
    if (Slider* s = progressSlider.get()) {
      s->maxValue = cap;
      s->setValueWithoutNotify(shown);
    }
    // The dots take a whole base, so 4.5 is cut to 4 here while the text keeps the fraction.
    if (DotsBarController* d = dotsBarController.get()) d->Init(statValue, static_cast<int>(base));
    // With a cap of 10 the button still works at 9 and goes off at 10, even with points left to
    // spend.
    interactable = interactable && shown < cap;
  }
  if (Button* b = button.get()) b->SetInteractable(interactable);
}

// ------------------------------------------------------------------ ExpBuyer, ReinitiateStats

void ExpBuyer::onCreate() {
  // Written once, at creation; a price changed later would need the text filled again.
  if (LocalizedFormattedTextFiller* f = priceText.get()) f->FormatText({std::to_string(price)});
}

// Trades coins for experience. OnError fires both for a missing reference and for a wallet that
// cannot pay, and in neither case is experience added.
void ExpBuyer::BuyExp() {
  if (!coinManager || !playerInformation) {
    log::error("ExpBuyer on {} needs its wallet and profile", entityName());
    OnError.invoke();
    return;
  }
  // Checked and taken in one step: a second press cannot spend the same DNA.
  if (!coinManager->TrySpend(price)) {
    OnError.invoke();
    return;
  }
  playerInformation->AddExp(static_cast<float>(exp));
}

void ReinitiateStats::ReinitStats() {
  ToastPopUpSpawner* toasts = ToastPopUpSpawner::instance();
  // TrySpend stands last on purpose: the price is taken only once both wallet and profile are
  // known to exist. All three failures end in the same toast and OnError.
  if (!coinManager || !playerInformation || !coinManager->TrySpend(reinitCost)) {
    if (toasts) toasts->ShowRed("SHOP_TOAST_NOT_ENOUGH_MONEY");
    OnError.invoke();
    return;
  }
  // Reached only after the cost was paid. The toasts are optional; the reset happens without a
  // spawner too.
  playerInformation->ReinitStats();
  if (toasts) toasts->ShowGreen("SHOP_TOAST_STATS_RESET");
}

// ------------------------------------------------------------------ AddPlayerExperience, FirstLoadAddDNA

int AddPlayerExperience::awardFor(float score) {
  // A selected creature decides the award, either as a fixed amount that ignores the score or
  // through its own ExpGained. With none selected the score is rounded down, so 12.9 gives 12.
  CreatureSelectorHandler* sel = CreatureSelectorHandler::instance();
  CreatureInformation* c = sel ? sel->GetSelectedCreature() : nullptr;
  if (c && c->fixedAmountOfExp) return c->expGain;
  return c ? c->ExpGained(score) : static_cast<int>(std::floor(score));
}

// Pays the round's experience, taking off what was already paid before a revive. It returns true
// even when references are missing, so a faulty setup is logged and reported as done.
bool AddPlayerExperience::Load() {
  if (!playerInformation || !overallScore) {
    log::error("AddPlayerExperience on {} needs the profile and the overall score", entityName());
    return true;
  }
  const int award = awardFor(overallScore->value);
  const bool revived = hasRevived && hasRevived->value;
  // Without a revive the earlier total is ignored and then overwritten below, which starts the
  // count afresh for a new round.
  int paid = expPaidThisRound && revived ? expPaidThisRound->value : 0;
  // If 120 was paid and the revived round is worth 200, 80 is due and the total becomes 200. If it
  // is worth only 90, nothing is due and the total stays 120; experience is never taken back.
  const int due = award > paid ? award - paid : 0;
  if (expPaidThisRound) expPaidThisRound->SetValue(paid + due);
  // Written before AddExp, so anything AddExp sets off already reads the new amount. It is also
  // written when 0 is due, which clears the last round's number.
  if (expWon) expWon->SetValue(due);
  if (due > 0) playerInformation->AddExp(static_cast<float>(due));
  log::info("Experience: {} for the round ({} paid before), rank {}", due, paid, playerInformation->StoredRank());
  return true;
}

void FirstLoadAddDNA::onCreate() {
  if (!hasReceivedDNA || !coinManager) {
    log::error("FirstLoadAddDNA on {} needs its flag and the DNA wallet", entityName());
    return;
  }
  // Any value but 0 means the gift was given, so later creations stop here.
  if (hasReceivedDNA->LatestValue() != 0) return;
  coinManager->AddCoins(kGift);
  // Closes the check above; without it the gift would be added each time this component is
  // created.
  hasReceivedDNA->SetValue(1);
}

// ------------------------------------------------------------------ registrations

DL_REGISTER_TYPE(PlayerStatsLevelUp, Component) {
  t.field("playerInformation", &PlayerStatsLevelUp::playerInformation);
  // Names for scene data, to be kept stable. The stat methods are listed one per stat, while
  // LevelUp and Remove, which take the stat as an argument, are called from code.
  t.field("acceptPopUpPrefab", &PlayerStatsLevelUp::acceptPopUpPrefab);
  t.field("acceptPopUpParent", &PlayerStatsLevelUp::acceptPopUpParent);
  t.method("LevelUpStamina", &PlayerStatsLevelUp::LevelUpStamina);
  t.method("LevelUpSpeed", &PlayerStatsLevelUp::LevelUpSpeed);
  t.method("LevelUpHealth", &PlayerStatsLevelUp::LevelUpHealth);
  t.method("RemoveStamina", &PlayerStatsLevelUp::RemoveStamina);
  t.method("RemoveSpeed", &PlayerStatsLevelUp::RemoveSpeed);
  t.method("RemoveHealth", &PlayerStatsLevelUp::RemoveHealth);
  t.method("UseStatPoint", &PlayerStatsLevelUp::UseStatPoint);
  t.method("ReturnStatPoint", &PlayerStatsLevelUp::ReturnStatPoint);
}

DL_REGISTER_TYPE(ProfileStatController, Component) {
  t.field("statAmount", &ProfileStatController::statAmount);
  t.field("playerInfo", &ProfileStatController::playerInfo);
  t.field("stat", &ProfileStatController::stat);
  t.field("button", &ProfileStatController::button);
  t.field("levelUpper", &ProfileStatController::levelUpper);
  t.field("isUsingSlider", &ProfileStatController::isUsingSlider);
  t.field("dotsBarController", &ProfileStatController::dotsBarController);
  t.field("progressSlider", &ProfileStatController::progressSlider);
  t.method("UpdateProfileStatText", &ProfileStatController::UpdateProfileStatText);
}

DL_REGISTER_TYPE(ExpBuyer, Component) {
  t.field("coinManager", &ExpBuyer::coinManager);
  t.field("playerInformation", &ExpBuyer::playerInformation);
  t.field("price", &ExpBuyer::price);
  t.field("priceText", &ExpBuyer::priceText);
  t.field("exp", &ExpBuyer::exp);
  t.field("OnError", &ExpBuyer::OnError);
  t.method("BuyExp", &ExpBuyer::BuyExp);
}

DL_REGISTER_TYPE(ReinitiateStats, Component) {
  t.field("playerInformation", &ReinitiateStats::playerInformation);
  t.field("coinManager", &ReinitiateStats::coinManager);
  t.field("reinitCost", &ReinitiateStats::reinitCost);
  t.field("OnError", &ReinitiateStats::OnError);
  t.method("ReinitStats", &ReinitiateStats::ReinitStats);
}

DL_REGISTER_TYPE(AddPlayerExperience, Loader) {
  t.field("overallScore", &AddPlayerExperience::overallScore);
  t.field("expWon", &AddPlayerExperience::expWon);
  t.field("playerInformation", &AddPlayerExperience::playerInformation);
  t.field("hasRevived", &AddPlayerExperience::hasRevived);
  t.field("expPaidThisRound", &AddPlayerExperience::expPaidThisRound);
}

DL_REGISTER_TYPE(FirstLoadAddDNA, Component) {
  t.field("hasReceivedDNA", &FirstLoadAddDNA::hasReceivedDNA);
  t.field("coinManager", &FirstLoadAddDNA::coinManager);
}

// Registers the type by name alone; it offers no fields or methods to scene data.
DL_REGISTER_TYPE(DNABuyer, Component) {}

}  // namespace dl
