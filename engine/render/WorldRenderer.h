#pragma once
// Base of everything drawn in world space (shapes, sprites, lines, particles). Enabled renderers on
// active entities are drawn in the world pass (order 0), sorted by sortingLayer, then order, then the
// order they were enabled in. The tint multiplies the renderer's own colours; tweens drive it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Painter.h"
#include "engine/tween/TweenTargets.h"

namespace dl {

class Entity;

// An entity's world placement, for turning local points into world points.
struct Xform {
  Vec2 position;
  float rotation = 0;  // degrees
  Vec2 scale{1, 1};
  Vec2 apply(Vec2 local) const { return position + Vec2{local.x * scale.x, local.y * scale.y}.rotated(rotation); }
  static Xform of(const Entity& e);
};

class WorldRenderer : public Component, public ITweenColor, public ITweenAlpha {
 public:
  int sortingLayer = 0;
  int order = 0;
  Color tint{1, 1, 1, 1};  // "color" in scene data

  Color color() const { return tint; }
  void setColor(Color c) { tint = c; }
  float alpha() const { return tint.a; }
  void setAlpha(float a) { tint.a = a; }

  // Bindable forms: "#rrggbb" or "#rrggbbaa"; an unreadable text is logged and ignored.
  void SetColor(std::string hex);
  void SetAlpha(float a) { setAlpha(a); }
  void SetSortingOrder(int o) { order = o; }

  Color tweenColor() const override { return tint; }
  void setTweenColor(Color c) override { tint = c; }
  float tweenAlpha() const override { return tint.a; }
  void setTweenAlpha(float a) override { tint.a = a; }

  // Draws this renderer in pixels through the view.
  virtual void draw(Painter& p, const WorldView& view) = 0;

  // Draws every enabled renderer in sorted order with the main camera's view of the painter's target.
  static void drawAll(Painter& p);
  // Registers the world pass (order 0) once; removePass takes it away again.
  static void installPass();
  static void removePass();
  static size_t enabledCount();

 protected:
  // Derived classes that override these must call them.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  uint64_t seq_ = 0;  // when it was enabled: the last tie-breaker of the sort
};

}  // namespace dl
