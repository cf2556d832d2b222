/*
 * Guards the device's notification service behind the player's setting. The manager's Load()
 * registers the engine's single instance, settles the permission question and then starts watching
 * the setting; after that, other code finds it through instanceIn() and schedules with
 * CreateNotification(). The permission answer can arrive during Load() or long after it, and
 * chainMovedOn_ decides which side stores it. RemindUserToPlayNotification is one such user and
 * needs the manager registered before its own Load() runs.
 */
#include "game/Objects/Services/Notifications.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Services.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/EventSystem/DesignEvents.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Configuration/Source/PerEngine.h"

namespace dl {

NotificationService* notificationsOf(Engine& engine) {
  auto* m = engine.module<ServicesModule>();
  return m ? &m->notifications() : nullptr;
}

NotificationManager* NotificationManager::instanceIn(const Engine& e) { return PerEngine<NotificationManager>::get(e); }

// A missing setting counts as off, so nothing is asked or scheduled without it.
bool NotificationManager::enabled() const { return notificationsOn && notificationsOn->LatestValue() > 0; }

// The answer becomes the setting; an unchanged setting is not written again (a write is a change, and
// a change cancels what is pending).
void NotificationManager::storeAnswer(bool granted) {
  log::info("Notification permission {}", granted ? "granted" : "not granted");
  if (notificationsOn && (notificationsOn->LatestValue() > 0) != granted) notificationsOn->SetValue(granted ? 1 : 0);
}

Routine NotificationManager::Load() {
  NotificationService* client = notificationsOf(engine());
  // A second manager, such as one from a scene loaded again, removes its own entity and stops
  // before touching the registration, the permission or the setting.
  if (NotificationManager* other = instanceIn(engine()); other && other != this) {
    entity().destroy();
    co_return;
  }
  PerEngine<NotificationManager>::set(engine(), this);
  // Remembers that this instance took the registration, so that a duplicate's onDestroy() leaves
  // the first one's entry alone.
  single_ = true;
  engine().keepAcrossLoads(entity());
  if (!client) log::warn("No local-notifications client in this engine; nothing will be scheduled");
  if (!notificationsOn) log::warn("{}: NotificationManager has no notificationsOn setting; notifications stay off", entityName());

  if (client && enabled()) {
    // The answer may come after this manager is destroyed, so the weak pointer is tested before a
    // member is touched.
    client->requestAuthorization([this, life = std::weak_ptr<void>(lifetime())](bool granted) {
      if (life.expired()) return;
      requestResponse = granted;
      isLoaded = true;
      // The chain went on without the answer: it is kept now that it came.
      if (chainMovedOn_) storeAnswer(granted);
    });
    // Each wait is worth half a second: 6 gives a deadline 3 seconds from now. With 0 there is no
    // wait at all, and only an answer given within the request call itself is seen below.
    permissionDeadline_ = engine().time().unscaledTime + 0.5 * maxPermissionWaits;
    if (maxPermissionWaits > 0)
      co_await WaitUntil{[this] { return isLoaded || engine().time().unscaledTime >= permissionDeadline_; }};
    if (isLoaded) {
      // The callback does not store an answer that comes before this point, so it is written once,
      // here. The subscription below does not exist yet, so this write does not cancel pending
      // notifications through it; a late answer that changes the setting does.
      storeAnswer(requestResponse);
    } else {
      // The player has not answered yet: the start goes on, and the answer is kept when it comes. Until
      // then the device refuses to schedule anything.
      chainMovedOn_ = true;
      log::info("The notification permission has not answered yet; the start goes on");
    }
  }

  // Any change of the setting cancels every pending notification.
  if (notificationsOn)
    subs_.add(notificationsOn->OnValueChangedCallbacks.add([this] { RemoveAllNotifications(); }, this, 0, lifetime()));

  if (client && client->lastOpened()) sendDesignEvent("GENERAL:CLICKED_NOTIFICATION", 0);
}

void NotificationManager::onDestroy() {
  subs_.clear();
  if (single_) PerEngine<NotificationManager>::clearIf(engine(), this);
}

void NotificationManager::RemoveAllNotifications() {
  if (NotificationService* client = notificationsOf(engine())) client->removeAllPending();
}

void NotificationManager::CreateNotification(int notificationKey, const std::string& title, const std::string& /*subtitle*/,
                                             const std::string& text, double fireTimeSeconds) {
  if (!enabled()) return;
  NotificationService* client = notificationsOf(engine());
  if (!client) return;
  // 90.7 becomes 90.
  const auto seconds = static_cast<int64_t>(fireTimeSeconds);  // whole seconds, the fraction dropped
  // Captures only the number, not the manager, so the result can arrive after the manager is gone.
  client->schedule(notificationKey, title, text, seconds, [seconds](bool ok, const std::string& error) {
    if (!ok) {
      log::error("{}", error);
      return;
    }
    // Counted from the moment the result arrives, for the log only; the device was given the
    // delay, not this time.
    DateTime at = toDateTime(clock().nowLocal() + std::chrono::seconds(seconds));
    log::info("Notification scheduled for {:04}-{:02}-{:02} {:02}:{:02}:{:02}", at.year, at.month, at.day, at.hour, at.minute,
              at.second);
  });
}

Routine RemindUserToPlayNotification::Load() {
  // Without a manager the reminder is skipped and the chain goes on. The delay of 24 * 3600 is
  // 86400 seconds from this start, not a fixed time of day.
  if (NotificationManager* m = NotificationManager::instanceIn(engine())) {
    Localization& loc = localization(engine());
    m->CreateNotification(NotificationIDs::DAILY_REMINDER_ID, loc.text("NOTIFICATION_DAILY_COME_BACK_TITLE"), "",
                          loc.text("NOTIFICATION_DAILY_COME_BACK_TEXT"), 24 * 3600);
  }
  co_await NextFrame{};
}

DL_REGISTER_TYPE(NotificationManager, AsyncLoader) {
  t.field("notificationsOn", &NotificationManager::notificationsOn);
  t.field("maxPermissionWaits", &NotificationManager::maxPermissionWaits);
}
DL_REGISTER_TYPE(RemindUserToPlayNotification, AsyncLoader) {}

}  // namespace dl
