#pragma once
// Keeping the arena and the interface the same on screens of every shape: a camera with a fixed visible
// width, backgrounds pinned to a screen edge, screen-filling sprites, square layout cells, rows of labels
// sharing one font size, sprites and pictures keeping their proportions.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace dl {

// The visible half-width stays refOrtographicSize x referenceSize.x / referenceSize.y whatever the
// screen's shape; taller screens see more above and below, around a point moved by `offset`.
class CameraRescaler : public Component {
 public:
  Handle<Camera2D> currentCamera;  // found when created
  float offset = 0;
  float refOrtographicSize = 21;
  Vec2 referenceSize{1080, 1920};
  float defaultWidth = 0, defaultHeight = 0;
  Vec3 cameraPos{};
  bool zoomedLevel = false;

  void ZoomLevel(float ortographicSize);
  // The camera's half-height for a screen of this aspect (width / height).
  float halfHeightFor(float aspect) const { return aspect > 0 ? defaultWidth / aspect : defaultHeight; }

 protected:
  void onCreate() override;
  void update() override;
};

class BackgroundAspectMover : public Component {
 public:
  Handle<Camera2D> camera;  // default: the main camera
  Vec2 viewportPosition{0, 0};

 protected:
  void onEnable() override { apply(); }
  void update() override { apply(); }

 private:
  void apply();
};

// Stretches a sprite over the whole visible area of the camera.
class ScaleObjectToCamera : public Component {
 public:
  Handle<Camera2D> currentCamera;
  Handle<SpriteRenderer> holder;

 protected:
  void onEnable() override;
};

class KeepSquareInLayout : public Component {
 public:
  Handle<RectTransform> rectTransform;
  Handle<LayoutGroup> layout;  // the nearest layout group above
  bool isHorizontal = true;

 protected:
  void onEnable() override { apply(); }
  void update() override { apply(); }

 private:
  void apply();
};

class TextSizeEquilizer : public Component {
 public:
  std::vector<Handle<Label>> children;  // collected when it first runs
  float sharedSize() const;

 protected:
  void onStart() override;
};

class SpritePreserveAspect : public Component {
 public:
  Handle<SpriteRenderer> spriteRenderer;
  void Resize();

 protected:
  void onCreate() override { Resize(); }
};

enum class eStuckEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class ImageSizeHandler : public Component {
 public:
  eStuckEdge stuckEdge = eStuckEdge::Left;
  Handle<Image> image;
  Handle<RectTransform> imageRect;
  Handle<RectTransform> parent;

  // Places the picture against its edge for a parent of `parentSize` and a sprite of aspect h / w;
  // false for the unsupported case (bottom edge, wide sprite that fits).
  bool layoutFor(Vec2 parentSize, float aspect);

 protected:
  void onCreate() override;
  void update() override;

 private:
  bool warned_ = false;
};

}  // namespace dl
