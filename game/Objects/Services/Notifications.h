#pragma once
// Local notifications that bring the player back.
//
// `NotificationManager` (a loader of the start-up chain, one per engine, kept across scene loads) asks
// the device for permission when the player's setting `notificationsOn` is on, keeps the answer in that
// setting, cancels every pending notification whenever the setting changes, and schedules through the
// engine's notification service. Other parts schedule with NotificationManager::instanceIn(engine) and
// CreateNotification (texts already localized); without a manager nothing is scheduled.
#include <memory>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class Engine;
class NotificationService;
class PlayerPrefIntVariable;

namespace NotificationIDs {
inline constexpr int DAILY_REMINDER_ID = 1;         // come back to play
inline constexpr int DAILY_REWARD_REMINDER_ID = 2;  // the daily reward can be claimed
inline constexpr int FREE_AD_REMINDER = 3;          // the free-coins ad is available again
}  // namespace NotificationIDs

// The engine's notification service, or nullptr when it has no services module.
NotificationService* notificationsOf(Engine& engine);

class NotificationManager : public AsyncLoader {
 public:
  bool isLoaded = false;         // the permission question has answered
  bool requestResponse = false;  // permission granted
  PlayerPrefIntVariable* notificationsOn = nullptr;  // > 0: notifications enabled
  // Half seconds the start-up chain waits for the permission answer before it moves on without it (the
  // answer is kept whenever it comes). The player's dialog never holds the start by default.
  int maxPermissionWaits = 0;

  static NotificationManager* instanceIn(const Engine& e);

  Routine Load() override;
  // Schedules `text` under `notificationKey` after `fireTimeSeconds` (whole seconds; the fraction is
  // dropped) when notifications are on; the subtitle is not shown by the device.
  void CreateNotification(int notificationKey, const std::string& title, const std::string& subtitle,
                          const std::string& text, double fireTimeSeconds);
  void RemoveAllNotifications();
  bool enabled() const;

 protected:
  void onDestroy() override;

 private:
  void storeAnswer(bool granted);
  bool single_ = false;
  bool chainMovedOn_ = false;
  double permissionDeadline_ = 0;
  SubscriptionBag subs_;
};

// Schedules the come-back reminder one day after every start.
class RemindUserToPlayNotification : public AsyncLoader {
 public:
  Routine Load() override;
};

}  // namespace dl
