#include "game/Objects/Missions/Rewards/DailyReminder.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "game/Objects/Services/Notifications.h"

namespace dl {

void scheduleDailyRewardReminder(Component& from, int64_t delaySeconds) {
  NotificationManager* manager = NotificationManager::instanceIn(from.engine());
  if (!manager) {
    log::info("Daily reward: no notification manager to remind the player in {} s", delaySeconds);
    return;
  }
  Localization& loc = localization(from.engine());
  manager->CreateNotification(NotificationIDs::DAILY_REWARD_REMINDER_ID, loc.text("DAILY_REWARD_NOTIFICATION_TITLE"), "",
                              loc.text("DAILY_REWARD_NOTIFICATION_BODY"), static_cast<double>(delaySeconds));
}

}  // namespace dl
