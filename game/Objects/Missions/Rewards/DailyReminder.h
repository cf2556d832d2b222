#pragma once
// The reminder that tells the player the next daily reward can be claimed: a local notification under
// DAILY_REWARD_REMINDER_ID, scheduled after every claim and every start with a streak running. The
// notification side installs the sink that schedules it; without one nothing is scheduled.
#include <cstdint>
#include <functional>

namespace dl {

class Engine;

using DailyRewardReminderSink = std::function<void(Engine& engine, int64_t delaySeconds)>;
void setDailyRewardReminderSink(DailyRewardReminderSink sink);

// Schedules (or replaces) the reminder `delaySeconds` from now.
void scheduleDailyRewardReminder(Engine& engine, int64_t delaySeconds);

}  // namespace dl
