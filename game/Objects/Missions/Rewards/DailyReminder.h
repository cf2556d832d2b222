#pragma once
// The reminder that tells the player the next daily reward can be claimed: a local notification under
// DAILY_REWARD_REMINDER_ID, scheduled after every claim and every start with a streak running.
#include <cstdint>

namespace dl {

class Component;

// Schedules (or replaces) the reminder `delaySeconds` from now through the notification manager;
// nothing without one.
void scheduleDailyRewardReminder(Component& from, int64_t delaySeconds);

}  // namespace dl
