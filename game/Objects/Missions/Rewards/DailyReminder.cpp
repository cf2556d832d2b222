/*
 * Keeps one sink for the whole process and passes each reminder request to it; installing another
 * replaces the one before, and an empty sink means requests are only logged.
 */
#include "game/Objects/Missions/Rewards/DailyReminder.h"

#include "engine/core/Log.h"

namespace dl {

namespace {
DailyRewardReminderSink& sink() {
  static DailyRewardReminderSink s;
  return s;
}
}  // namespace

void setDailyRewardReminderSink(DailyRewardReminderSink s) { sink() = std::move(s); }

void scheduleDailyRewardReminder(Engine& engine, int64_t delaySeconds) {
  if (!sink()) {
    log::info("Daily reward: nothing to remind the player with in {} s", delaySeconds);
    return;
  }
  sink()(engine, delaySeconds);
}

}  // namespace dl
