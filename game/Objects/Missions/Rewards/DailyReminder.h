#pragma once
// The reminder that tells the player the next daily reward can be claimed: a local notification with
// the key DAILY_REWARD_REMINDER_ID, scheduled after every claim and every start with a streak running.
#include <cstdint>

namespace dl {

class Component;

inline constexpr int kDailyRewardReminderKey = 2;

// Schedules (or replaces) the reminder `delaySeconds` from now, through the game's notification manager.
void scheduleDailyRewardReminder(Component& from, int64_t delaySeconds);

}  // namespace dl
