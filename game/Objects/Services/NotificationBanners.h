#pragma once
// In-game banners of the notifications that came due while the game was away: shown on the main menu
// at the next start, one at a time (slides in at the top, stays, slides out; a tap dismisses it), each
// acknowledged to the device once shown so it is not shown again. The push messages received while the
// game runs are shown the same way.
#include <deque>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class AudioEmitter;
class Label;
class RectTransform;
class FadeGroup;

class NotificationBannerController : public Component {
 public:
  Handle<RectTransform> banner;  // moved in from above the top edge
  Handle<FadeGroup> group;
  Handle<Label> titleText;
  Handle<Label> bodyText;
  Handle<AudioEmitter> sound;
  float showSeconds = 4;
  float slideSeconds = 0.3f;
  float shownY = -30;   // the banner's place (anchored to the top)
  float hiddenY = 260;  // above the top edge

  // A tap on the banner dismisses it.
  void Dismiss();
  // Queues a banner (push messages while the game runs).
  void Show(const std::string& title, const std::string& body);
  bool isShowing() const { return phase_ != Phase::Idle; }
  const std::string& shownTitle() const { return current_.title; }
  int shownCount() const { return shown_; }

 protected:
  void onStart() override;
  void update() override;
  void onDestroy() override;

 private:
  struct Item {
    int key = 0;  // 0: not a local notification
    std::string title, body;
  };
  enum class Phase { Idle, In, Stay, Out };
  void next();
  void place(float y);
  std::deque<Item> queue_;
  Item current_;
  Phase phase_ = Phase::Idle;
  float t_ = 0;
  int shown_ = 0;
  Subscription pushSub_;
};

}  // namespace dl
