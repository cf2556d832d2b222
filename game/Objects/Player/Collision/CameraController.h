#pragma once
// The camera that outlives scene loads: the first one created is the shared instance and its entity is
// kept across loads; a later copy (the next scene's own camera) removes its entity when created.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace dl {

class CameraController : public Component {
 public:
  static CameraController* instance();  // the current engine's

  // Destroys the camera's entity after 1 second.
  void DestroyCamera();

 protected:
  void onCreate() override;
};

}  // namespace dl
