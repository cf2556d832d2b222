#pragma once
// The selected world's high score on the menu, refreshed whenever another world is selected.
#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class FadeGroup;
class LocalizedFormattedTextFiller;

class PlayerRatingFiller : public Component {
 public:
  Handle<LocalizedFormattedTextFiller> highscoreTextMesh;  // default: the filler on this entity
  Handle<FadeGroup> group;                                 // default: the fade group on this entity

  void Refresh();

 protected:
  void onCreate() override;
  void onDestroy() override { sub_.reset(); }

 private:
  Subscription sub_;
};

}  // namespace dl
