/*
 * Plays queued messages one after another on a single banner. onStart() fills the queue with the
 * delivered local notifications and subscribes to push messages, which join at the back through
 * Show(). update() drives the phases Idle, In, Stay and Out, with t_ counting the seconds of the
 * current phase, and next() loads the following item or returns to Idle. When an item is waiting,
 * Out leads straight into the next In.
 */
#include "game/Objects/Services/NotificationBanners.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/Presentation/Audio.h"
#include "game/Objects/Services/Notifications.h"

namespace dl {

void NotificationBannerController::onStart() {
  // The banner starts out of view, transparent and not blocking hits, so it cannot catch taps
  // meant for the menu before there is something to show.
  place(hiddenY);
  if (FadeGroup* g = group.get()) {
    g->alpha = 0;
    g->blocksHits = false;
  }
  if (NotificationService* n = notificationsOf(engine())) {
    // Nothing is acknowledged here, only the key is kept: an item still queued when this component
    // goes away stays unacknowledged.
    for (const LocalNotification& d : n->delivered()) queue_.push_back({d.key, d.title, d.body});
    if (!queue_.empty()) log::info("{} notification(s) to show", queue_.size());
  }
  if (auto* m = engine().module<ServicesModule>())
    pushSub_ = m->push().messageReceived.add([this](const PushMessage& msg) { Show(msg.title, msg.body); }, this, 0, lifetime());
}

void NotificationBannerController::onDestroy() { pushSub_.reset(); }

void NotificationBannerController::Show(const std::string& title, const std::string& body) {
  // Key 0 marks an item the notification service does not know, so next() skips the
  // acknowledgement. The banner appears from update(), not from this call.
  queue_.push_back({0, title, body});
}

void NotificationBannerController::place(float y) {
  if (RectTransform* r = banner.get()) r->anchoredPosition.y = y;
}

void NotificationBannerController::next() {
  if (queue_.empty()) {
    // current_ is left as it was, so shownTitle() still gives the last title while idle.
    phase_ = Phase::Idle;
    if (FadeGroup* g = group.get()) {
      g->alpha = 0;
      g->blocksHits = false;
    }
    return;
  }
  // Copied before the pop, which destroys the element that front() refers to.
  current_ = queue_.front();
  queue_.pop_front();
  // Shown once: the device forgets it now.
  if (current_.key != 0)
    if (NotificationService* n = notificationsOf(engine())) n->acknowledge(current_.key);
  if (Label* l = titleText.get()) l->text = current_.title;
  if (Label* l = bodyText.get()) l->text = current_.body;
  if (FadeGroup* g = group.get()) {
    g->alpha = 1;
    g->blocksHits = true;
  }
  if (AudioEmitter* s = sound.get()) s->PlayOnce();
  ++shown_;
  phase_ = Phase::In;
  t_ = 0;
}

void NotificationBannerController::Dismiss() {
  // A tap while idle or already sliding out is ignored; otherwise a second tap would restart the
  // slide out.
  if (phase_ == Phase::In || phase_ == Phase::Stay) {
    phase_ = Phase::Out;
    t_ = 0;
  }
}

void NotificationBannerController::update() {
  // Unscaled time keeps the banner moving at its own pace when game time is slowed or stopped.
  const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
  switch (phase_) {
    case Phase::Idle:
      if (!queue_.empty()) next();
      return;
    case Phase::In: {
      t_ += dt;
      const float k = std::min(1.0f, t_ / slideSeconds);
      const float e = 1 - (1 - k) * (1 - k);  // eases out
      // With the default places, half of the slide time gives e = 1 - 0.25 = 0.75 and y = 260 -
      // 290 * 0.75 = 42.5, so most of the way is covered early.
      place(hiddenY + (shownY - hiddenY) * e);
      if (k >= 1) {
        phase_ = Phase::Stay;
        t_ = 0;
      }
      return;
    }
    case Phase::Stay:
      t_ += dt;
      if (t_ >= showSeconds) {
        phase_ = Phase::Out;
        t_ = 0;
      }
      return;
    case Phase::Out: {
      t_ += dt;
      const float k = std::min(1.0f, t_ / slideSeconds);
      // The squared k starts slowly and speeds up: half of the time gives y = -30 + 290 * 0.25 =
      // 42.5, the way in played backwards.
      place(shownY + (hiddenY - shownY) * k * k);
      if (k >= 1) next();
      return;
    }
  }
}

DL_REGISTER_TYPE(NotificationBannerController, Component) {
  t.field("banner", &NotificationBannerController::banner);
  t.field("group", &NotificationBannerController::group);
  t.field("titleText", &NotificationBannerController::titleText);
  t.field("bodyText", &NotificationBannerController::bodyText);
  t.field("sound", &NotificationBannerController::sound);
  t.field("showSeconds", &NotificationBannerController::showSeconds);
  t.field("slideSeconds", &NotificationBannerController::slideSeconds);
  t.field("shownY", &NotificationBannerController::shownY);
  t.field("hiddenY", &NotificationBannerController::hiddenY);
  t.method("Dismiss", &NotificationBannerController::Dismiss);
}

}  // namespace dl
