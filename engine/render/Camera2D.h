#pragma once
// The orthographic 2D camera. It keeps a fixed visible width in world units (metres) whatever the window
// size; the visible height follows the window's aspect. World y points up, screen y down.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace dl {

// One frame's mapping between world units and target pixels; cheap to copy.
struct WorldView {
  Vec2 centre;              // world point at the middle of the target
  float pixelsPerUnit = 50;
  float halfWidthPx = 270, halfHeightPx = 480;

  Vec2 toScreen(Vec2 w) const {
    return {halfWidthPx + (w.x - centre.x) * pixelsPerUnit, halfHeightPx - (w.y - centre.y) * pixelsPerUnit};
  }
  Vec2 toWorld(Vec2 s) const {
    return {centre.x + (s.x - halfWidthPx) / pixelsPerUnit, centre.y - (s.y - halfHeightPx) / pixelsPerUnit};
  }
  float toPixels(float worldLength) const { return worldLength * pixelsPerUnit; }
  // Made for a target of w x h pixels showing `visibleWidth` world units around `centre`, and at least
  // `minVisibleHeight` units top to bottom when that is set (a wide window then shows more at the sides).
  static WorldView make(Vec2 centre, float visibleWidth, int w, int h, float minVisibleHeight = 0);
};

class Camera2D : public Component {
 public:
  static constexpr float kDefaultVisibleWidth = 10.8f;

  float visibleWidth = kDefaultVisibleWidth;    // world units across the screen
  float minVisibleHeight = 0;                   // > 0: never fewer world units top to bottom
  Color background = Color::rgb(0x0b0e1a);      // the frame is cleared to this
  Vec2 shakeOffset;                             // added to the position; screen shake drives it

  // The camera the world is drawn with: the first enabled one tagged "MainCamera", else the first
  // enabled one; nullptr when there is none.
  static Camera2D* main();

  // The window size conversions use; the render module keeps it current (default 540 x 960).
  static void setScreenSize(int w, int h);
  static int screenWidth();
  static int screenHeight();

  Vec2 centre() const;  // entity position + shake
  float visibleHeight() const;
  float pixelsPerUnit() const;
  Vec2 worldToScreen(Vec2 world) const;
  Vec2 screenToWorld(Vec2 screen) const;
  WorldView view() const { return view(screenWidth(), screenHeight()); }
  WorldView view(int w, int h) const;

  // The view with the main camera, or a default one centred on the origin when there is none.
  static WorldView mainView(int w, int h);

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace dl
