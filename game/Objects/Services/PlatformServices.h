#pragma once
// The small platform services in the game: push registration and the "Sale" topic, the crash reporter's
// start-up loader (which also logs the report a crash of the last run left), the one-time feedback
// prompt, and the vibration and link-opening calls buttons make.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class Engine;
class LocalPushService;
class CrashReporter;
class PlatformCalls;
class PlayerPrefIntVariable;

// The engine's services, or nullptr without a services module.
LocalPushService* pushOf(Engine& engine);
CrashReporter* crashReporterOf(Engine& engine);
PlatformCalls* platformOf(Engine& engine);

// Registers for push messages: logs that a token came (not the token) and each message's sender. Kept
// on the persistent notification entity, so it hears messages in every scene.
class FirebaseNotificationController : public AsyncLoader {
 public:
  PlayerPrefIntVariable* blockNotification = nullptr;
  Routine Load() override;

 protected:
  void onDestroy() override { subs_.clear(); }

 private:
  SubscriptionBag subs_;
};

// The "Sale" topic follows `blockNotification`: 1 unsubscribes, anything else subscribes — at every
// change, and once when it is created (a new player is subscribed without touching the setting).
class NotificationSettingsController : public Component {
 public:
  static constexpr const char* kSaleTopic = "Sale";
  PlayerPrefIntVariable* blockNotification = nullptr;

 protected:
  void onCreate() override;
  void onDestroy() override { subs_.clear(); }

 private:
  void apply();
  SubscriptionBag subs_;
};

// Prepares the crash reporter: logs (and removes) the report of a crash of the last run, starts the
// dependency check and finishes; the check's continuation (on its own thread) installs the handler
// and sets `isInit`.
class CrashlyticsInit : public AsyncLoader {
 public:
  std::shared_ptr<std::atomic<bool>> isInit = std::make_shared<std::atomic<bool>>(false);
  Routine Load() override;

 protected:
  void update() override;

 private:
  std::shared_ptr<std::atomic<int>> status_ = std::make_shared<std::atomic<int>>(-1);
  bool reported_ = false;
};

// Shows `popupCanvas` once, the first time the menu opens with at least `numberOfGamesBeforePopup`
// games played.
class FeedbackPopupManager : public Component {
 public:
  int numberOfGamesBeforePopup = 5;
  Handle<Entity> popupCanvas;
  PlayerPrefIntVariable* playerNumberOfgames = nullptr;
  PlayerPrefIntVariable* feedbackShown = nullptr;  // 1 once shown

  void CheckPopUp();
  void IncrementGamesPlayed();
  void ClosePopUp();

 protected:
  void onStart() override;
};

class PhoneVibrator : public Component {
 public:
  void Vibrate();
};

class LoadURL : public Component {
 public:
  void OpenURL(const std::string& url);
};

}  // namespace dl
