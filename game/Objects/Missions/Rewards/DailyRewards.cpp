/*
 * Reads the week of daily rewards from the configuration, shows it as a calendar and lets the
 * player claim one day after another. The parsed week goes into a WeekDailyRewards asset, whose
 * OnValueChanged refills the calendar and the menu button. DailyRewardSystemController owns the
 * streak: it keeps the days claimed and the time of the last claim in saved values, publishes
 * isDailyAvailable, and sets each day's status from the two. A claim starts at a calendar day,
 * which passes its rewards to the controller; the controller checks the time again, records the
 * claim and queues the rewards.
 */
#include "game/Objects/Missions/Rewards/DailyRewards.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Services.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Presentation/UiTweens.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Localization/LocalizedLabel.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Missions/Rewards/DailyReminder.h"

namespace dl {

// ------------------------------------------------------------------ the week

std::optional<DailyRewardForWeek> DailyRewardForWeek::parse(const nlohmann::json& doc, std::string* problem) {
  // Only a document without a usable list of days fails as a whole; faults in a single day or
  // reward are logged and passed over further down.
  auto fail = [&](std::string why) -> std::optional<DailyRewardForWeek> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("the document is not an object");
  auto days = doc.find("dailyRewards");
  if (days == doc.end() || !days->is_array()) return fail("\"dailyRewards\" is not a list");
  DailyRewardForWeek week;
  int dayNumber = 0;
  for (const auto& d : *days) {
    ++dayNumber;
    DailyRewardsHolder holder;
    // find is called only on an object; for anything else the iterator is just a placeholder, and
    // the test below checks is_object before it looks at it.
    auto rewards = d.is_object() ? d.find("rewards") : d.end();
    if (!d.is_object() || rewards == d.end() || !rewards->is_array()) {
      log::warn("DailyRewards: day {} has no list of rewards; it gives nothing", dayNumber);
      // The empty day is still added, because a day's position is its number: leaving out day 2
      // would move day 3's rewards onto day 2.
      week.dailyRewards.push_back(std::move(holder));
      continue;
    }
    for (const auto& r : *rewards) {
      DailyReward reward;
      std::string why;
      if (!ReadDailyReward(r, reward, &why)) {
        log::warn("DailyRewards: a reward of day {} is left out: {}", dayNumber, why);
        // Only this reward is dropped; the day keeps its others.
        continue;
      }
      holder.rewards.push_back(reward);
    }
    week.dailyRewards.push_back(std::move(holder));
  }
  return week;
}

void WeekDailyRewards::FillFromConfig(DailyRewardForWeek week) {
  // The whole week is replaced before listeners are told, so they read the new days and nothing of
  // the old ones.
  dailyRewards = std::move(week);
  OnValueChanged.invoke();
}

const DailyRewardsHolder* WeekDailyRewards::day(int index) const {
  // An index outside the week gives null, which callers take as a day without rewards.
  if (index < 0 || index >= days()) return nullptr;
  return &dailyRewards.dailyRewards[static_cast<size_t>(index)];
}

void DailyRewardsRemoteConfig::GetDailyRewards() {
  GameConfigHandler* h = handler();
  if (!h || !weekRewards) return;
  // Starts empty and is handed over in any case: a missing or unreadable document replaces the
  // current week with one of no days, and listeners are still called.
  DailyRewardForWeek week;
  if (auto doc = h->GetJSONRemoteSettings<nlohmann::json>("DailyRewards")) {
    std::string problem;
    if (auto read = DailyRewardForWeek::parse(*doc, &problem)) week = std::move(*read);
    else log::error("DailyRewards: {}; the week has no days", problem);
  }
  log::info("Daily rewards: {} days", week.dailyRewards.size());
  weekRewards->FillFromConfig(std::move(week));
}

// ------------------------------------------------------------------ reward slot

void RewardItem::SetRewards(eReward type, int a) {
  rewardType = type;
  amount = a;
  show();
}

void RewardItem::show() {
  Image* img = image.get();
  Label* text = informationText.get();
  // Hidden first and shown again only when there is a sprite, so a type without a picture does not
  // keep the picture of the type before.
  if (img) img->entity().setActive(false);
  const RewardItemFillingInformation* info = rewardInformation;
  Localization& loc = localization(engine());
  // Shared by the types that show something. A missing rewardInformation leaves the sprite null
  // and the colour at the fallback given in each case, so the text still appears.
  auto put = [&](Sprite* sprite, const std::string& shown, Color color) {
    if (img && sprite) {
      img->sprite = sprite;
      img->shape = ImageShape::Sprite;
      img->entity().setActive(true);
    }
    if (text) {
      text->entity().setActive(true);
      text->SetText(shown);
      text->color = color;
    }
  };
  switch (rewardType) {
    case eReward::BITS:
      put(info ? info->DNAImage : nullptr, loc.format("DAILY_REWARD_BITS_WIN_AMOUNT", std::to_string(amount)),
          info ? info->coinColor : Color{1, 0.92f, 0.016f, 1});
      break;
    case eReward::EXP:
      put(info ? info->EXPImage : nullptr, loc.format("DAILY_REWARD_EXP_WIN_AMOUNT", std::to_string(amount)),
          info ? info->expColor : Color{0, 1, 0, 1});
      break;
    case eReward::SKIN:
      put(info ? info->skinImage : nullptr, loc.text("DAILY_REWARD_SKIN"), info ? info->skinColor : Color{1, 1, 1, 1});
      break;
    case eReward::MODULE:
      put(info ? info->moduleImage : nullptr, loc.format("DAILY_REWARD_MODULE_WIN_AMOUNT", std::to_string(amount)),
          info ? info->moduleColor : Color{1, 1, 1, 1});
      break;
    case eReward::NONE:
      if (text) text->SetText("");
      break;
  }
}

// ------------------------------------------------------------------ a day's look

void DailyRewardClaimedStatus::SetClaimedState(eClaimedStatus newStatus, float) {
  claimedStatus = newStatus;
  // All signs go off before one is chosen, so at most one is visible whatever state came before.
  for (Handle<Entity>* sign : {&availableSoonSign, &notClaimedSign, &claimedSign})
    if (Entity* e = sign->get()) e->setActive(false);
  Handle<Entity>* shown = nullptr;
  // Stays in use for NotAvailable, which has no sign. Note the names below: toClaim colours the
  // day that is available soon, claim the one that can be claimed now.
  Color background = notAvailble;
  switch (newStatus) {
    case eClaimedStatus::NotAvailable: break;
    case eClaimedStatus::AvailableSoon: shown = &availableSoonSign; background = toClaim; break;
    case eClaimedStatus::NotClaimed: shown = &notClaimedSign; background = claim; break;
    case eClaimedStatus::Claimed: shown = &claimedSign; background = claimed; break;
  }
  if (shown)
    if (Entity* e = shown->get()) e->setActive(true);
  if (Image* bg = backgroundImage.get()) bg->color = background;
  // The idle pulse marks the day that waits to be claimed.
  if (BounceTween* pulse = glitchAnimationHandler.get()) pulse->setEnabled(newStatus == eClaimedStatus::NotClaimed);
}

// ------------------------------------------------------------------ a calendar day

void DailyRewardItemController::SetRewards(const DailyRewardsHolder& holder) {
  // `rewards` is what a claim will hand over, so it is rebuilt together with the slots. With two
  // slots set and three rewards, two are shown and all three end up in the list.
  rewards.clear();
  for (size_t j = 0; j < rewardItems.size(); ++j) {
    RewardItem* slot = rewardItems[j].get();
    if (!slot) continue;
    if (j < holder.rewards.size()) {
      slot->entity().setActive(true);
      slot->SetRewards(holder.rewards[j].rewardType, holder.rewards[j].amount);
      rewards.push_back(holder.rewards[j]);
    } else {
      slot->entity().setActive(false);
    }
  }
  // A day may hold more rewards than it has slots: all of them are granted.
  for (size_t j = rewardItems.size(); j < holder.rewards.size(); ++j) rewards.push_back(holder.rewards[j]);
}

void DailyRewardItemController::SetStatus(eClaimedStatus s) {
  if (DailyRewardClaimedStatus* st = status.get()) st->SetClaimedState(s);
  // Only the day waiting to be claimed can be pressed.
  if (Button* b = dailyItemSelectButton.get()) b->SetInteractable(s == eClaimedStatus::NotClaimed);
}

eClaimedStatus DailyRewardItemController::Status() const {
  const DailyRewardClaimedStatus* st = status.get();
  // Without a status component the day reads as NotAvailable, so ClaimReward refuses it.
  return st ? st->claimedStatus : eClaimedStatus::NotAvailable;
}

void DailyRewardItemController::ClaimReward() {
  auto* system = engine().findComponent<DailyRewardSystemController>();
  if (!system) {
    log::error("Could not find daily reward system controller");
    return;
  }
  // The status is only what the calendar last showed; ClaimDailyReward checks the streak and the
  // time itself before it grants anything.
  if (Status() != eClaimedStatus::NotClaimed) {
    log::warn("Daily reward: {} is not the day to claim now", entityName());
    return;
  }
  system->ClaimDailyReward(rewards);
}

// ------------------------------------------------------------------ the calendar

int DailyRewardSystemController::DaysClaimed() {
  if (!daysClaimed) return 0;
  const int stored = daysClaimed->LatestValue();
  // Keeps the count within 0 to kWeek and stores the corrected number, so this read can write: a
  // stored -2 becomes 0, and a count above kWeek becomes kWeek.
  const int n = std::clamp(stored, 0, daily::kWeek);
  if (n != stored) {
    log::warn("Daily reward: {} days claimed does not fit a week; counting {}", stored, n);
    daysClaimed->SetValue(n);
  }
  return n;
}

int64_t DailyRewardSystemController::lastClaim() {
  const int64_t now = unixSeconds();
  // Without a stored time the last claim counts as made at this moment.
  if (!lastClaimEpoch) return now;
  const int64_t last = lastClaimEpoch->LatestValue();
  if (last > now) {
    // The clock was set back behind the last claim: count from now, so that the set-back clock
    // neither unlocks a day nor keeps the calendar waiting until the clock catches up again.
    log::warn("Daily reward: the last claim lies {} s ahead of the clock; counting from now", last - now);
    lastClaimEpoch->SetValue(static_cast<int>(now));
    return now;
  }
  return last;
}

bool DailyRewardSystemController::CanGetDaily(int64_t nowEpoch, int64_t lastEpoch) const {
  if (hasClaimedToday && hasClaimedToday->LatestValue() != 0) return false;
  const int64_t since = daily::elapsed(lastEpoch, nowEpoch);
  // Both bounds are exclusive: exactly one day or exactly two days after the last claim gives
  // false.
  return since > daily::kDay && since < daily::kTwoDays;
}

// Decides by the streak first: day 1 needs no waiting and a finished week gives nothing more. In
// between, both the shared flag and the elapsed time have to agree, and without the flag the
// answer is no.
bool DailyRewardSystemController::CanClaimNow() {
  const int n = DaysClaimed();
  if (n == 0) return true;
  if (n >= daily::kWeek) return false;
  // The shared flag may be a few frames old: the time itself decides.
  return isDailyAvailable && isDailyAvailable->value && daily::elapsed(lastClaim(), unixSeconds()) > daily::kDay;
}

void DailyRewardSystemController::ResetDailyRewards() {
  if (hasClaimedToday) hasClaimedToday->SetValue(0);
  if (daysClaimed) daysClaimed->SetValue(0);
  // Nothing was claimed now, but the first day is given without looking at the time, so this only
  // removes the old date that ended the streak.
  if (lastClaimEpoch) lastClaimEpoch->SetValue(static_cast<int>(unixSeconds()));
}

void DailyRewardSystemController::collectDays() {
  dailyRewardButtons.clear();
  // The order in which the days are found is their order in the week: entry 0 is day 1.
  // UpdateButtons and UpdateRewards both rely on it, so rearranging the children changes which day
  // each one stands for.
  for (Entity* child : entity().children()) child->getComponentsInChildren(dailyRewardButtons, true);
}

// Settles the streak before anything is shown: an expired one is reset, the shared values are
// written, and only then are the calendar's days filled.
Routine DailyRewardSystemController::Load() {
  const int64_t now = unixSeconds();
  if (DaysClaimed() != 0) {
    const int64_t last = lastClaim();
    // A finished week passes through here as well: it starts again once a load finds the last
    // claim more than two days back.
    if (daily::elapsed(last, now) > daily::kTwoDays) {
      log::info("Daily reward: more than two days since the last claim; the streak starts again");
      ResetDailyRewards();
    }
    if (isDailyAvailable) isDailyAvailable->SetValue(CanGetDaily(now, last));
    CreateNotificationForDailyReward();
  } else {
    ResetDailyRewards();
    if (isDailyAvailable) isDailyAvailable->SetValue(true);
  }
  // The number of days claimed is also the zero-based index of the next day: with two claimed,
  // index 2 is day 3.
  if (currentDailyReward) currentDailyReward->SetValue(std::min(DaysClaimed(), daily::kWeek));
  collectDays();
  loaded_ = true;
  if (!dailyRewardButtons.empty()) {
    // Gives every day a status first, because UpdateButtons sets only the first day when nothing
    // has been claimed yet.
    for (DailyRewardItemController* d : dailyRewardButtons) d->SetStatus(eClaimedStatus::NotAvailable);
    UpdateButtons();
    UpdateRewards();
    // The configuration may arrive after this load, or again later; the days are then refilled
    // from the new week.
    if (weekRewards) weekSub_ = weekRewards->OnValueChanged.add([this] { UpdateRewards(); }, this, 0, lifetime());
    co_await NextFrame{};
  } else {
    // The state is computed and kept in the shared values; the start-up chain need not wait a frame.
    log::info("Removing daily reward system after calculating information");
    destroy();
  }
}

void DailyRewardSystemController::update() {
  // Before Load has run, an expired streak may still be stored and the days are not collected, so
  // nothing may be published yet.
  if (!loaded_) return;
  // Spares the work on most frames. After counter is set to 0, the next 301 calls return here and
  // the 302nd recomputes.
  if (counter++ <= 300) return;
  counter = 0;
  // Whether a day waits to be claimed: day 1 of a new streak always, none once the week is claimed.
  const int n = DaysClaimed();
  if (isDailyAvailable)
    isDailyAvailable->SetValue(n == 0 || (n < daily::kWeek && daily::elapsed(lastClaim(), unixSeconds()) > daily::kDay));
  UpdateButtons();
}

// Sets the signs and each day's status from the days claimed and the shared flag. With 7 calendar
// days, 3 claimed and the flag false, indexes 0 to 2 are Claimed, index 3 is AvailableSoon, the
// rest are NotAvailable, and the countdown shows.
void DailyRewardSystemController::UpdateButtons() {
  if (dailyRewardButtons.empty()) return;
  const int n = DaysClaimed();
  const int count = static_cast<int>(dailyRewardButtons.size());
  const bool waiting = n == 0 || (n < count && isDailyAvailable && isDailyAvailable->value);
  if (Entity* e = waitingSign.get()) e->setActive(waiting);
  // Once every calendar day is claimed neither sign shows: nothing waits and there is no next day
  // to count down to.
  if (Entity* e = countdownGroup.get()) e->setActive(!waiting && n < count);
  // Day 1 of a streak can be claimed whatever the flag says; the other days keep the status they
  // have.
  if (n == 0) {
    dailyRewardButtons[0]->SetStatus(eClaimedStatus::NotClaimed);
    return;
  }
  for (int i = 0; i < count; ++i) {
    eClaimedStatus s = eClaimedStatus::NotAvailable;
    if (i < n) s = eClaimedStatus::Claimed;
    else if (i == n) s = isDailyAvailable && isDailyAvailable->value ? eClaimedStatus::NotClaimed : eClaimedStatus::AvailableSoon;
    dailyRewardButtons[static_cast<size_t>(i)]->SetStatus(s);
  }
}

void DailyRewardSystemController::UpdateRewards() {
  // Days beyond the configured week get this empty holder, which hides their slots and clears the
  // rewards a longer week had put there.
  static const DailyRewardsHolder kNothing;
  const int days = weekRewards ? weekRewards->days() : 0;
  if (days < static_cast<int>(dailyRewardButtons.size()))
    log::info("Daily reward: the week has {} days for {} calendar days; the others show and give nothing", days,
              dailyRewardButtons.size());
  for (size_t i = 0; i < dailyRewardButtons.size(); ++i) {
    const DailyRewardsHolder* day = weekRewards ? weekRewards->day(static_cast<int>(i)) : nullptr;
    dailyRewardButtons[i]->SetRewards(day ? *day : kNothing);
  }
}

int64_t DailyRewardSystemController::ReminderDelaySeconds() {
  // Time left until one day has passed since the last claim. With a claim 5000 s ago it is kDay -
  // 5000; once the day has passed the clamp turns the negative result into 0.
  return std::clamp<int64_t>(lastClaim() + daily::kDay - unixSeconds(), 0, daily::kDay);
}

void DailyRewardSystemController::CreateNotificationForDailyReward() {
  const int64_t delay = ReminderDelaySeconds();
  // Zero means the next day is already due, so there is no later moment to announce.
  if (delay <= 0) return;
  scheduleDailyRewardReminder(engine(), delay);
}

// Records the next day as claimed and queues its rewards; false means that nothing was stored or
// granted. Both refusals come before the first write for that reason.
bool DailyRewardSystemController::ClaimDailyReward(const std::vector<DailyReward>& rewards) {
  const int n = DaysClaimed();
  if (!CanClaimNow()) {
    log::warn("Daily reward: day {} cannot be claimed yet", std::min(n + 1, daily::kWeek));
    return false;
  }
  if (!rewardQueue) {
    // Recording the claim without a queue would lose the day's rewards.
    log::error("Daily reward: no reward queue to hand day {}'s rewards to; the claim is refused", n + 1);
    return false;
  }
  const int days = n + 1;
  if (daysClaimed) daysClaimed->SetValue(days);
  if (hasClaimedToday) hasClaimedToday->SetValue(1);
  if (currentDailyReward) currentDailyReward->SetValue(std::min(days, daily::kWeek));
  // A day without rewards still counts as claimed and moves the streak on; the queue is just not
  // called.
  if (!rewards.empty()) rewardQueue->AddRewards(rewards);
  // Has to be stored before the reminder is scheduled, whose delay is counted from this time; with
  // the old time the delay would be too short or zero.
  if (lastClaimEpoch) lastClaimEpoch->SetValue(static_cast<int>(unixSeconds()));
  // Cleared before UpdateButtons, which reads it: the next day then shows as available soon
  // instead of ready to claim.
  if (isDailyAvailable) isDailyAvailable->SetValue(false);
  CreateNotificationForDailyReward();
  UpdateButtons();
  // The event carries the zero-based day, so the first claim reports 0. Without the services
  // module the claim goes through unreported.
  if (auto* services = engine().module<ServicesModule>())
    services->analytics().designEvent("GENRAL:DAILY_REWARD_CLAIMED", days - 1);
  log::info("Daily reward: day {} claimed", days);
  // Comes last, so listeners find the saved values and the calendar already up to date.
  OnDailyClaimed.invoke();
  return true;
}

// ------------------------------------------------------------------ menu button and claim text

void DailyRewardButtonController::onStart() {
  if (activeReward) subs_.add(activeReward->OnValueChangedCallbacks.add([this] { ShowInformation(); }, this, 0, lifetime()));
  if (rewards) subs_.add(rewards->OnValueChanged.add([this] { ShowInformation(); }, this, 0, lifetime()));
  // The values may have been set before this component subscribed, so the first display does not
  // wait for a change.
  ShowInformation();
}

void DailyRewardButtonController::ShowInformation() {
  const int active = activeReward ? activeReward->value : 0;
  const int days = rewards ? rewards->days() : 0;
  // After the seventh claim there is no next day until the streak starts again: show the last one.
  const int index = std::clamp(active, 0, std::max(0, std::min(days, daily::kWeek) - 1));
  if (LocalizedFormattedTextFiller* f = dayFiller.get()) f->FormatText({std::to_string(index + 1)});
  const DailyRewardsHolder* day = rewards ? rewards->day(index) : nullptr;
  // Without a reward for the day only the day number changes; the coin and experience texts stay
  // as they were.
  if (!day || day->rewards.empty()) return;
  // The button has room for one reward, so only the first of the day is shown even when the day
  // holds several.
  const DailyReward& first = day->rewards.front();
  LocalizedFormattedTextFiller* coin = coinTextMesh.get();
  LocalizedFormattedTextFiller* exp = expTextMesh.get();
  // Bits and experience switch between the two texts. Any other type leaves both as visible as
  // they were, and the amount below is still written into them.
  if (first.rewardType == eReward::BITS) {
    if (coin) coin->entity().setActive(true);
    if (exp) exp->entity().setActive(false);
  } else if (first.rewardType == eReward::EXP) {
    if (coin) coin->entity().setActive(false);
    if (exp) exp->entity().setActive(true);
  }
  for (LocalizedFormattedTextFiller* f : {coin, exp})
    if (f) f->FormatText({std::to_string(first.amount)});
}

void DailyRewardClaimText::onStart() {
  if (canCollectDailyReward)
    sub_ = canCollectDailyReward->OnValueChangedCallbacks.add([this](bool) { Refresh(); }, this, 0, lifetime());
  // Sets the text once from the current value, since the subscription only reports later changes.
  Refresh();
}

void DailyRewardClaimText::Refresh() {
  LocalizedLabel* l = claimText.get();
  if (!l) return;
  // Without the shared flag the label falls back to the text for a day that cannot be claimed.
  l->SetKey(canCollectDailyReward && canCollectDailyReward->value ? "DAILY_REWARD_CLAIM" : "DAILY_REWARD");
}

// ------------------------------------------------------------------ registration

DL_REGISTER_TYPE(WeekDailyRewards, Asset) { (void)t; }
DL_REGISTER_TYPE(DailyRewardsRemoteConfig, ConfigReader) {
  t.field("weekRewards", &DailyRewardsRemoteConfig::weekRewards);
  t.method("GetDailyRewards", &DailyRewardsRemoteConfig::GetDailyRewards);
}

DL_REGISTER_TYPE(RewardItemFillingInformation, Asset) {
  t.field("DNAImage", &RewardItemFillingInformation::DNAImage);
  t.field("EXPImage", &RewardItemFillingInformation::EXPImage);
  t.field("skinImage", &RewardItemFillingInformation::skinImage);
  t.field("moduleImage", &RewardItemFillingInformation::moduleImage);
  t.field("coinColor", &RewardItemFillingInformation::coinColor);
  t.field("expColor", &RewardItemFillingInformation::expColor);
  t.field("skinColor", &RewardItemFillingInformation::skinColor);
  t.field("moduleColor", &RewardItemFillingInformation::moduleColor);
}

DL_REGISTER_TYPE(RewardItem, Component) {
  t.field("rewardType", &RewardItem::rewardType);
  t.field("amount", &RewardItem::amount);
  t.field("rewardInformation", &RewardItem::rewardInformation);
  t.field("informationText", &RewardItem::informationText);
  t.field("image", &RewardItem::image);
}

DL_REGISTER_TYPE(DailyRewardClaimedStatus, Component) {
  t.field("claimedStatus", &DailyRewardClaimedStatus::claimedStatus);
  t.field("availableSoonSign", &DailyRewardClaimedStatus::availableSoonSign);
  t.field("notClaimedSign", &DailyRewardClaimedStatus::notClaimedSign);
  t.field("claimedSign", &DailyRewardClaimedStatus::claimedSign);
  t.field("glitchAnimationHandler", &DailyRewardClaimedStatus::glitchAnimationHandler);
  t.field("backgroundImage", &DailyRewardClaimedStatus::backgroundImage);
  t.field("claimed", &DailyRewardClaimedStatus::claimed);
  t.field("claim", &DailyRewardClaimedStatus::claim);
  t.field("toClaim", &DailyRewardClaimedStatus::toClaim);
  t.field("notAvailble", &DailyRewardClaimedStatus::notAvailble);
}

DL_REGISTER_TYPE(DailyRewardItemController, Component) {
  t.field("status", &DailyRewardItemController::status);
  t.field("dailyItemSelectButton", &DailyRewardItemController::dailyItemSelectButton);
  t.field("rewardItems", &DailyRewardItemController::rewardItems);
  t.method("ClaimReward", &DailyRewardItemController::ClaimReward);
}

DL_REGISTER_TYPE(DailyRewardSystemController, AsyncLoader) {
  t.field("daysClaimed", &DailyRewardSystemController::daysClaimed);
  t.field("lastClaimEpoch", &DailyRewardSystemController::lastClaimEpoch);
  t.field("hasClaimedToday", &DailyRewardSystemController::hasClaimedToday);
  t.field("currentDailyReward", &DailyRewardSystemController::currentDailyReward);
  t.field("weekRewards", &DailyRewardSystemController::weekRewards);
  t.field("rewardQueue", &DailyRewardSystemController::rewardQueue);
  t.field("isDailyAvailable", &DailyRewardSystemController::isDailyAvailable);
  t.field("countdownGroup", &DailyRewardSystemController::countdownGroup);
  t.field("waitingSign", &DailyRewardSystemController::waitingSign);
}

DL_REGISTER_TYPE(DailyRewardButtonController, Component) {
  t.field("rewards", &DailyRewardButtonController::rewards);
  t.field("activeReward", &DailyRewardButtonController::activeReward);
  t.field("coinTextMesh", &DailyRewardButtonController::coinTextMesh);
  t.field("expTextMesh", &DailyRewardButtonController::expTextMesh);
  t.field("dayFiller", &DailyRewardButtonController::dayFiller);
  t.field("isDailyAvailable", &DailyRewardButtonController::isDailyAvailable);
  t.method("ShowInformation", &DailyRewardButtonController::ShowInformation);
}

DL_REGISTER_TYPE(DailyRewardClaimText, Component) {
  t.field("canCollectDailyReward", &DailyRewardClaimText::canCollectDailyReward);
  t.field("claimText", &DailyRewardClaimText::claimText);
}

}  // namespace dl
