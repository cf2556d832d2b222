/*
 * Keeps a per-engine list of enabled cameras and turns a camera's settings into a WorldView, which
 * does the actual conversions between world and pixels. Cameras add themselves to the list when
 * enabled and leave it when disabled or destroyed; main() picks from it. Each conversion builds a
 * fresh view from the stored screen size, so changes to position, shake or window take effect at
 * once.
 */
#include "engine/render/Camera2D.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

namespace {
// Per engine: its enabled cameras and the size of the screen they draw to.
struct Cameras {
  static constexpr SystemSlot kSystemSlot = SystemSlot::Cameras;
  // Kept in the order the cameras were enabled, which decides ties in main(). The pointers are not
  // owned.
  std::vector<Camera2D*> list;
  int screenW = 540, screenH = 960;
};
Cameras& cams() { return Engine::current().system<Cameras>(); }
std::vector<Camera2D*>& cameras() { return cams().list; }
}  // namespace

DL_REGISTER_TYPE(Camera2D, Component) {
  t.field("visibleWidth", &Camera2D::visibleWidth);
  t.field("minVisibleHeight", &Camera2D::minVisibleHeight);
  t.field("background", &Camera2D::background);
  t.field("shakeOffset", &Camera2D::shakeOffset);
}

WorldView WorldView::make(Vec2 centre, float visibleWidth, int w, int h, float minVisibleHeight) {
  WorldView v;
  w = std::max(w, 1);
  h = std::max(h, 1);
  v.centre = centre;
  // A 540 pixel width showing 10.8 units gives 50 pixels per unit. A zero, tiny or negative
  // visibleWidth falls back to the default, so the division stays valid.
  v.pixelsPerUnit = static_cast<float>(w) / (visibleWidth > 1e-4f ? visibleWidth : Camera2D::kDefaultVisibleWidth);
  // The smaller scale shows more world. At 960 x 540 with width 10.8 the scale is about 88.9, only
  // 6.1 units high; a minimum height of 19.2 lowers it to 28.125, and about 34 units then fit
  // across.
  if (minVisibleHeight > 1e-4f) v.pixelsPerUnit = std::min(v.pixelsPerUnit, static_cast<float>(h) / minVisibleHeight);
  v.halfWidthPx = w * 0.5f;
  v.halfHeightPx = h * 0.5f;
  return v;
}

Camera2D* Camera2D::main() {
  Camera2D* first = nullptr;
  for (Camera2D* c : cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->entity().tag() == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

void Camera2D::setScreenSize(int w, int h) {
  cams().screenW = std::max(w, 1);
  cams().screenH = std::max(h, 1);
}
int Camera2D::screenWidth() { return cams().screenW; }
int Camera2D::screenHeight() { return cams().screenH; }

Vec2 Camera2D::centre() const { return entity().position().xy() + shakeOffset; }
float Camera2D::visibleHeight() const { return static_cast<float>(cams().screenH) / pixelsPerUnit(); }
float Camera2D::pixelsPerUnit() const { return view().pixelsPerUnit; }
Vec2 Camera2D::worldToScreen(Vec2 world) const { return view().toScreen(world); }
Vec2 Camera2D::screenToWorld(Vec2 screen) const { return view().toWorld(screen); }
WorldView Camera2D::view(int w, int h) const { return WorldView::make(centre(), visibleWidth, w, h, minVisibleHeight); }

WorldView Camera2D::mainView(int w, int h) {
  if (Camera2D* c = main()) return c->view(w, h);
  return WorldView::make({0, 0}, kDefaultVisibleWidth, w, h);
}

void Camera2D::onEnable() {
  auto& l = engine().system<Cameras>().list;
  // A camera enabled again goes to the end of the list, so it can lose its place as the first one
  // in main().
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void Camera2D::onDisable() { std::erase(engine().system<Cameras>().list, this); }
// Erasing a camera that is already gone does nothing, so this may follow onDisable; it keeps a
// destroyed camera's pointer out of the list.
void Camera2D::onDestroy() { std::erase(engine().system<Cameras>().list, this); }

}  // namespace dl
