// The daily calendar's reminder goes through the notification manager (its setting decides).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "game/Objects/Missions/Rewards/DailyReminder.h"
#include "game/Objects/Services/Notifications.h"

namespace dl {
namespace {

// The lambda is called on the spot to initialise this constant, which puts the sink in place
// without a call from elsewhere. The bool only gives that call somewhere to live.
const bool kInstalled = [] {
  setDailyRewardReminderSink([](Engine& engine, int64_t delaySeconds) {
    // Looked up at each reminder, since the sink is installed once and serves whichever engine is
    // passed in.
    NotificationManager* manager = NotificationManager::instanceIn(engine);
    if (!manager) {
      log::info("Daily reward: no notification manager to remind the player in {} s", delaySeconds);
      return;
    }
    Localization& loc = localization(engine);
    manager->CreateNotification(NotificationIDs::DAILY_REWARD_REMINDER_ID, loc.text("DAILY_REWARD_NOTIFICATION_TITLE"), "",
                                loc.text("DAILY_REWARD_NOTIFICATION_BODY"), static_cast<double>(delaySeconds));
  });
  return true;
}();

}  // namespace
}  // namespace dl
