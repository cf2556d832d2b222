#include "game/Objects/Missions/Rewards/DailyReminder.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace dl {

void scheduleDailyRewardReminder(Component&, int64_t delaySeconds) {
  log::info("Daily reward: the next day can be claimed in {} s (no notification manager to remind the player)", delaySeconds);
}

}  // namespace dl
