#pragma once
// The full-screen flash of a crash: fades its group up to maxFade and back, then invokes OnDoneFlash.
// One instance at a time: the first created is shared, a later one removes its own entity when created.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class FadeGroup;

class FlashScreenHandler : public Component {
 public:
  Handle<FadeGroup> group;  // the entity's own fade group when not set
  float flashDuration = 0.2f;
  float maxFade = 1;
  BoundEvent<> OnDoneFlash;

  static FlashScreenHandler* instance();  // the current engine's
  void Flash();

 protected:
  void onCreate() override;

 private:
  std::string flashId() const;
};

}  // namespace dl
