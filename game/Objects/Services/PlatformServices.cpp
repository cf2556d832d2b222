/*
 * Connects components to the push, crash report and platform services of the engine's services
 * module. Each one fetches its service when needed and does nothing, or logs a warning, when the
 * engine has none. The push parts work by subscription: one logs tokens and messages, the other
 * keeps the sale topic in step with a player setting. The crash check answers on another thread
 * and hands its result to update() through shared atomics, while the feedback prompt depends only
 * on two stored player values.
 */
#include "game/Objects/Services/PlatformServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/PlatformCalls.h"
#include "engine/services/PushService.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"

namespace dl {

// This lookup and the two after it return a pointer into the module, which keeps ownership, or
// nullptr without a module; callers have to test it before use.
LocalPushService* pushOf(Engine& engine) {
  auto* m = engine.module<ServicesModule>();
  return m ? &m->push() : nullptr;
}
CrashReporter* crashReporterOf(Engine& engine) {
  auto* m = engine.module<ServicesModule>();
  return m ? &m->crashReporter() : nullptr;
}
PlatformCalls* platformOf(Engine& engine) {
  auto* m = engine.module<ServicesModule>();
  return m ? &m->platform() : nullptr;
}

// ------------------------------------------------------------------ push

Routine FirebaseNotificationController::Load() {
  LocalPushService* push = pushOf(engine());
  if (!push) {
    log::warn("No push-messaging client in this engine");
    co_return;
  }
  // Both handlers are added before registerForMessages(), so a token or message that arrives
  // during that call is logged too.
  subs_.add(push->tokenReceived.add([](const std::string&) { log::info("Received a registration token"); }, this, 0, lifetime()));
  subs_.add(push->messageReceived.add([](const PushMessage& m) { log::info("Received a new message from: {}", m.from); }, this, 0,
                                      lifetime()));
  push->registerForMessages();
  // Keeps this function a coroutine on the path that waits for nothing; unlike some other loaders
  // it does not take an extra frame.
  co_return;
}

void NotificationSettingsController::onCreate() {
  if (!blockNotification) {
    log::warn("{}: NotificationSettingsController has no blockNotification setting", entityName());
    return;
  }
  subs_.add(blockNotification->OnValueChangedCallbacks.add([this] { apply(); }, this, 0, lifetime()));
  // Applied once right away, so the stored setting takes effect at creation and not just after its
  // next change.
  apply();
}

void NotificationSettingsController::apply() {
  LocalPushService* push = pushOf(engine());
  if (!push || !blockNotification) return;
  // Only the value 1 blocks; 0 or another number joins the topic.
  const bool block = blockNotification->LatestValue() == 1;
  // The choice is captured by value because the answer may come after the setting has changed
  // again; the log then still names the request that was answered.
  auto answer = [block](bool ok, const std::string& error) {
    if (ok) log::info("{} the push topic {}", block ? "Unsubscribed from" : "Subscribed to", kSaleTopic);
    else log::warn("The push topic {} could not be {}: {}", kSaleTopic, block ? "left" : "joined", error);
  };
  if (block) push->unsubscribe(kSaleTopic, answer);
  else push->subscribe(kSaleTopic, answer);
}

// ------------------------------------------------------------------ crash reports

Routine CrashlyticsInit::Load() {
  CrashReporter* reporter = crashReporterOf(engine());
  if (!reporter) {
    log::warn("No crash reporter in this engine");
    co_return;
  }
  // Taken before install() can run, so the report printed is the one left by the earlier run.
  if (std::optional<std::string> report = reporter->takePendingReport())
    log::warn("The last run ended in a crash. Its report:\n{}", *report);
  // The continuation runs on the check's own thread: it touches only what it shares by value.
  reporter->checkDependencies([reporter, isInit = isInit, status = status_](int s) {
    // isInit is written before the status. Once update() sees an answer in the status, isInit has
    // its final value; the other order would leave a gap in which the status is known but isInit
    // is not yet set.
    if (s == 0 && reporter->install()) isInit->store(true);
    status->store(s);
  });
  co_return;
}

void CrashlyticsInit::update() {
  const int s = status_->load();
  // A negative status means that the check has not answered yet, so this polls each frame until it
  // has. reported_ then limits the log to one entry, written from the engine's update and not from
  // the check's thread.
  if (reported_ || s < 0) return;
  reported_ = true;
  if (s != 0) log::error("Could not resolve all crash reporter dependencies: {}", s);
  else log::info("Crash reporter ready");
}

// ------------------------------------------------------------------ feedback

void FeedbackPopupManager::onStart() {
  // Hidden first, then checked: the other order would close a prompt that the check has just
  // opened.
  if (Entity* p = popupCanvas.get()) p->setActive(false);
  CheckPopUp();
}

void FeedbackPopupManager::CheckPopUp() {
  if (!playerNumberOfgames) return;
  // Shown once, whenever the count first stands at the threshold or past it (a retried round can pass
  // the threshold without the menu in between); the games count itself stays true.
  if (feedbackShown && feedbackShown->LatestValue() > 0) return;
  // With a threshold of 5, a count of 4 returns here, while 5 or 7 opens the prompt.
  if (playerNumberOfgames->LatestValue() < numberOfGamesBeforePopup) return;
  if (Entity* p = popupCanvas.get()) p->setActive(true);
  // Marked when it opens, not when it closes, so quitting with the prompt still open also counts
  // as shown. Without this setting nothing remembers it, and each check past the threshold opens
  // the prompt again.
  if (feedbackShown) feedbackShown->SetValue(1);
  log::info("Feedback prompt shown after {} games", playerNumberOfgames->LatestValue());
}

void FeedbackPopupManager::IncrementGamesPlayed() {
  // Only counts; the prompt is left to the next CheckPopUp(), which onStart() or another caller
  // has to make.
  if (playerNumberOfgames) playerNumberOfgames->Add(1);
}

void FeedbackPopupManager::ClosePopUp() {
  // Hides the prompt without touching the count or the shown mark, so closing it does not bring it
  // back later.
  if (Entity* p = popupCanvas.get()) p->setActive(false);
}

// ------------------------------------------------------------------ vibration, links

void PhoneVibrator::Vibrate() {
  // Does nothing on an engine without platform calls, so callers need not ask first; OpenURL()
  // below works the same way.
  if (PlatformCalls* p = platformOf(engine())) p->vibrate();
}

void LoadURL::OpenURL(const std::string& url) {
  if (PlatformCalls* p = platformOf(engine())) p->openUrl(url);
}

DL_REGISTER_TYPE(FirebaseNotificationController, AsyncLoader) {
  t.field("blockNotification", &FirebaseNotificationController::blockNotification);
}
DL_REGISTER_TYPE(NotificationSettingsController, Component) {
  t.field("blockNotification", &NotificationSettingsController::blockNotification);
}
DL_REGISTER_TYPE(CrashlyticsInit, AsyncLoader) {}
DL_REGISTER_TYPE(FeedbackPopupManager, Component) {
  t.field("numberOfGamesBeforePopup", &FeedbackPopupManager::numberOfGamesBeforePopup);
  t.field("popupCanvas", &FeedbackPopupManager::popupCanvas);
  t.field("playerNumberOfgames", &FeedbackPopupManager::playerNumberOfgames);
  t.field("feedbackShown", &FeedbackPopupManager::feedbackShown);
  t.method("CheckPopUp", &FeedbackPopupManager::CheckPopUp);
  t.method("IncrementGamesPlayed", &FeedbackPopupManager::IncrementGamesPlayed);
  t.method("ClosePopUp", &FeedbackPopupManager::ClosePopUp);
}
DL_REGISTER_TYPE(PhoneVibrator, Component) { t.method("Vibrate", &PhoneVibrator::Vibrate); }
DL_REGISTER_TYPE(LoadURL, Component) { t.method("OpenURL", &LoadURL::OpenURL); }

}  // namespace dl
