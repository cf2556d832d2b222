/*
 * Drives the path of a queued reward bundle from showing to granting. The shower copies its
 * template, hands the queue and the head bundle to the controller inside, and then polls done()
 * until that pop-up has closed. The pop-up moves one way through its flags: revealed, claimed,
 * closed. Claiming goes back to the queue by bundle id, and closing lets the shower ask the queue
 * for the next head.
 */
#include "game/Objects/Missions/Rewards/RewardPopUps.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"

namespace dl {

// ------------------------------------------------------------------ RewardPopUpController

void RewardPopUpController::onStart() {
  // A pop-up revealed before it starts keeps its collect button and its visible group.
  if (Entity* c = collectButton.get()) c->setActive(hasRevealedReward);
  if (Entity* f = fadeInGroup.get())
    if (FadeGroup* g = f->getComponent<FadeGroup>(); g && !hasRevealedReward) g->alpha = 0;
}

// Remembers the id that ClaimReward later hands to the queue, so this must run before the player
// can collect. Each reward adds one line; a reward of type NONE adds an empty one.
void RewardPopUpController::SetRewardInfo(const RewardBundle& bundle) {
  bundleId_ = bundle.id;
  std::string text;
  for (const DailyReward& r : bundle.rewards) text += GetRewardText(r) + "\n";  // the labels break lines at a newline
  if (Label* l = rewardInfoText.get()) l->text = text;
}

std::string RewardPopUpController::GetRewardText(const DailyReward& r) const {
  Localization& loc = localization(engine());
  switch (r.rewardType) {
    case eReward::BITS: return loc.format("REWARD_POP_BITS_GAINED", r.amount);
    case eReward::EXP: return loc.format("REWARD_POP_EXP_GAINED", r.amount);
    case eReward::SKIN: return loc.text("REWARD_POP_SKIN_GAINED");
    case eReward::MODULE: return loc.format("REWARD_POP_MODULE_GAINED", r.amount);
    default: return {};
  }
}

// A second press does nothing, because the flag is set before the fade-in. ClaimReward refuses
// until this flag is set, so calling FadeInReward alone shows the reward but does not make it
// collectable.
void RewardPopUpController::RevealReward() {
  if (hasRevealedReward) return;
  hasRevealedReward = true;
  FadeInReward();
}

void RewardPopUpController::FadeInReward() {
  if (Entity* f = fadeInGroup.get())
    if (FadeGroup* g = f->getComponent<FadeGroup>()) g->alpha = 1;
  if (Entity* u = unlockButton.get()) u->setActive(false);
  if (Entity* c = collectButton.get()) c->setActive(true);
}

void RewardPopUpController::ClaimReward() {
  // Collect grants once, only the bundle this pop-up shows, and only after it was shown.
  if (hasClaimedReward || !hasRevealedReward) return;
  // Set before the queue is checked: update() closes the pop-up on this flag, so it also closes
  // when the queue is missing or refuses the bundle.
  hasClaimedReward = true;
  if (!rewardQueue) {
    log::warn("RewardPopUpController on {}: no reward queue to collect from", entityName());
    return;
  }
  if (!rewardQueue->ClaimBundle(bundleId_)) log::warn("Reward pop-up: bundle {} is no longer queued; nothing granted", bundleId_);
  if (Entity* c = collectButton.get()) c->setActive(false);
}

// Waits half a second after the claim, then announces the close and removes the pop-up's entity.
void RewardPopUpController::update() {
  if (!hasClaimedReward || closed_) return;
  // Unscaled time lets the pop-up close while the game's time scale is zero.
  closeTimer_ += time().unscaledDeltaTime;
  if (closeTimer_ < 0.5f) return;
  // Set before the event, so a listener that calls ShowRewards already finds this pop-up done and
  // gets the next bundle.
  closed_ = true;
  if (OnRewardsPopUpClosed) OnRewardsPopUpClosed->Call();
  entity().destroy();
}

// ------------------------------------------------------------------ RewardShowerController

void RewardShowerController::onStart() {
  if (!rewardQueue) {
    log::warn("RewardShowerController on {} has no reward queue", entityName());
    return;
  }
  added_ = rewardQueue->OnRewardAdded.add([this] { ShowRewards(); }, this, 0, lifetime());
  // Bundles queued before this subscription raised no call here, so the queue is also checked once
  // at the start.
  ShowRewards();
}

void RewardShowerController::ShowRewards() {
  RewardPopUpController* open = popUp_.get();
  if (open && !open->done()) return;  // one at a time: the next one follows when this one closes
  // The controller removes only its own panel; the backdrop above it would stay and take every touch.
  if (Entity* old = copy_.get(); old && !old->isDestroyed()) old->destroy();
  // Cleared before the checks below: with an empty queue or a faulty template update() stays idle
  // instead of retrying each frame, until ShowRewards is called again.
  isShowing = false;
  if (!rewardQueue || !rewardQueue->HasRewards()) return;
  Entity* copy = instantiate(rewardPopUpPrefab, Vec3{}, 0, &entity(), entity().scene());
  RewardPopUpController* p = copy ? copy->getComponentInChildren<RewardPopUpController>() : nullptr;
  if (!p) {
    log::warn("RewardShowerController on {}: the pop-up template gives no RewardPopUpController", entityName());
    if (copy) copy->destroy();
    return;
  }
  copy_ = Handle<Entity>(copy);
  p->rewardQueue = rewardQueue;
  // The dereference relies on the HasRewards check above.
  p->SetRewardInfo(*rewardQueue->GetNextReward());
  popUp_ = Handle<RewardPopUpController>(p);
  isShowing = true;
}

void RewardShowerController::update() {
  RewardPopUpController* open = popUp_.get();
  // An empty handle means the pop-up went away without closing itself. If its bundle was not
  // collected, it is still the head and is shown again.
  if (isShowing && (!open || open->done())) ShowRewards();
}

// The pop-up's rewardQueue is not a registered field, since ShowRewards sets it on the copy.
DL_REGISTER_TYPE(RewardPopUpController, Component) {
  t.field("rewardInfoText", &RewardPopUpController::rewardInfoText);
  t.field("unlockButton", &RewardPopUpController::unlockButton);
  t.field("collectButton", &RewardPopUpController::collectButton);
  t.field("fadeInGroup", &RewardPopUpController::fadeInGroup);
  t.field("fadeTime", &RewardPopUpController::fadeTime).range(0, 10);
  t.field("OnRewardsPopUpClosed", &RewardPopUpController::OnRewardsPopUpClosed);
  t.method("RevealReward", &RewardPopUpController::RevealReward);
  t.method("FadeInReward", &RewardPopUpController::FadeInReward);
  t.method("ClaimReward", &RewardPopUpController::ClaimReward);
}

DL_REGISTER_TYPE(RewardShowerController, Component) {
  t.field("rewardPopUpPrefab", &RewardShowerController::rewardPopUpPrefab);
  t.field("rewardQueue", &RewardShowerController::rewardQueue);
  t.method("ShowRewards", &RewardShowerController::ShowRewards);
}

}  // namespace dl
