#pragma once
// The end screens' "new high score" badge: keeps the badge entity active exactly while the round's
// result flag says this round set a new high score. The flag is written by the result screen's loader
// chain when the screen starts, so the view follows every write rather than reading it once.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class BoolVariable;

class NewHighScoreView : public Component {
 public:
  BoolVariable* hasBeatHighscore = nullptr;
  Handle<Entity> badge;  // the entity shown for a new high score

  void Refresh();

 protected:
  void onCreate() override;
  void onStart() override { Refresh(); }
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

}  // namespace dl
