/*
 * Fits a camera, sprites, layout cells, labels and pictures to the screen or parent around them.
 * Empty handles are filled from the entity itself, its parents or the main camera, then a size or
 * position is derived and written straight to the target. Camera framing, background pinning,
 * square cells and edge-stuck pictures are recomputed every frame, so they follow a resized screen
 * or parent. Sprite stretching, font sharing and sprite proportions are worked out only on enable,
 * start, creation or an explicit Resize.
 */
#include "game/HelperScripts/Presentation/LayoutHelpers.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Presentation/PresentationServices.h"

namespace dl {

// ---------------------------------------------------------------- camera

void CameraRescaler::onCreate() {
  if (!currentCamera.get()) currentCamera.reset(getComponent<Camera2D>());
  if (!currentCamera.get()) log::warn("No camera on the object");
  // With zoomedLevel set, the baseline has to come from ZoomLevel instead. Otherwise the default
  // fields give a half-width of 21 x 1080 / 1920 = 11.8125 and a half-height of 21.
  if (!zoomedLevel) {
    cameraPos = entity().position();
    defaultWidth = referenceSize.y != 0 ? refOrtographicSize * referenceSize.x / referenceSize.y : refOrtographicSize;
    defaultHeight = refOrtographicSize;
  }
}

// On a 1080 x 2160 screen the aspect is 0.5, so the half-height is 11.8125 / 0.5 = 23.625; with
// offset 1 the camera goes to y = 21 - 23.625 = -2.625. At the reference shape the difference, and
// so y, is 0.
void CameraRescaler::update() {
  Camera2D* cam = currentCamera.get();
  if (!cam) return;
  float aspect = static_cast<float>(Camera2D::screenWidth()) / std::max(1, Camera2D::screenHeight());
  float half = halfHeightFor(aspect);
  cam->visibleWidth = 2 * defaultWidth;  // half-height x aspect = defaultWidth
  cam->entity().setPosition({cameraPos.x, offset * (defaultHeight - half), cameraPos.z});
}

// Takes the half-height wanted at the reference shape and recentres on where the entity is now;
// the next update applies it. Size 10 with the default reference gives a half-width of 5.625.
void CameraRescaler::ZoomLevel(float size) {
  cameraPos = entity().position();
  defaultWidth = referenceSize.y != 0 ? referenceSize.x / referenceSize.y * size : size;
  defaultHeight = size;
}

void BackgroundAspectMover::apply() {
  if (!camera.get()) camera.reset(Camera2D::main());
  Camera2D* cam = camera.get();
  if (!cam || !cam->isActiveAndEnabled()) return;
  // Viewport y counts up from the bottom while screen y counts down from the top, hence the flip:
  // y = 0 becomes the full screen height. Only the resulting world y is used, so x and z stay as
  // placed.
  Vec2 screen{viewportPosition.x * static_cast<float>(Camera2D::screenWidth()), (1 - viewportPosition.y) * static_cast<float>(Camera2D::screenHeight())};
  Vec3 p = entity().position();
  entity().setPosition({p.x, cam->screenToWorld(screen).y, p.z});
}

// Each axis gets its own factor, so the sprite fills the view without keeping its proportions: a
// view 24 wide over a sprite 4 wide gives an x scale of 6. Empty sprite sizes are refused because
// they are divisors.
void ScaleObjectToCamera::onEnable() {
  if (!currentCamera.get()) currentCamera.reset(Camera2D::main());
  if (!holder.get()) holder.reset(getComponent<SpriteRenderer>());
  Camera2D* cam = currentCamera.get();
  SpriteRenderer* r = holder.get();
  if (!cam || !r || r->size.x <= 0 || r->size.y <= 0) return;
  // The sprite's unscaled bounds against the camera's visible area, both in world units.
  float sx = cam->visibleWidth / r->size.x, sy = cam->visibleHeight() / r->size.y;
  log::info("ScaleObjectToCamera '{}': {} x {}", entityName(), sx, sy);
  r->entity().setLocalScale({sx, sy, 1});
}

// ---------------------------------------------------------------- layout

void KeepSquareInLayout::apply() {
  if (!rectTransform.get()) rectTransform.reset(getComponent<RectTransform>());
  if (!layout.get() && entity().parent()) layout.reset(entity().parent()->getComponentInParent<LayoutGroup>());
  RectTransform* rt = rectTransform.get();
  if (!rt) return;
  Vec2 s = rt->size();
  // The side named by isHorizontal is the one overwritten: a 120 x 80 cell becomes 80 x 80 when
  // horizontal, 120 x 120 otherwise.
  if (isHorizontal) rt->setSize({s.y, s.y});
  else rt->setSize({s.x, s.x});
  // The siblings were placed for the old size, so the group has to lay them out again.
  if (auto* l = layout.get()) l->rebuild();
}

// Returns the smallest resolved size, or 0 without live labels. The flag lets the first label
// replace the initial 0, which would otherwise win every comparison: 32, 24, 40 gives 24.
float TextSizeEquilizer::sharedSize() const {
  float best = 0;
  bool any = false;
  for (auto& h : children)
    if (Label* l = h.get()) {
      float s = l->resolvedFontSize();
      best = any ? std::min(best, s) : s;
      any = true;
    }
  return best;
}

void TextSizeEquilizer::onStart() {
  children.clear();
  std::vector<Entity*> stack{&entity()};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    for (auto* l : e->getComponents<Label>()) children.emplace_back(l);
    for (auto* c : e->children()) stack.push_back(c);
  }
  // Automatic sizing must be on for every label before measuring, so that each reports its own
  // best fit. It is then switched off, or the labels would drift apart from the shared size again.
  for (auto& h : children) h.get()->autoSize = true;
  float size = sharedSize();
  for (auto& h : children) {
    h.get()->autoSize = false;
    h.get()->fontSize = size;
  }
}

void SpritePreserveAspect::Resize() {
  if (!spriteRenderer.get()) spriteRenderer.reset(getComponent<SpriteRenderer>());
  SpriteRenderer* r = spriteRenderer.get();
  if (!r) return;
  Vec3 s = entity().localScale();
  // Width leads and height follows: x scale 2 with a picture aspect of 0.5 gives a y scale of 1.
  entity().setLocalScale({s.x, s.x * spriteAspect(r->sprite), s.z});
}

// ---------------------------------------------------------------- edge-stuck picture

void ImageSizeHandler::onCreate() {
  if (!image.get()) image.reset(getComponent<Image>());
  if (!imageRect.get()) imageRect.reset(getComponent<RectTransform>());
  if (!parent.get() && entity().parent()) parent.reset(entity().parent()->getComponent<RectTransform>());
}

bool ImageSizeHandler::layoutFor(Vec2 P, float aspect) {
  RectTransform* rt = imageRect.get();
  // A missing rect or unusable aspect also counts as handled, so update logs no error for it.
  if (!rt || aspect <= 0) return true;
  const bool tall = aspect >= 1;
  float w, h;
  bool shrunk = false;
  // For a 400 x 300 parent, aspect 1.5 gives 200 x 300, which fits. In a parent 100 wide the same
  // picture is cut to 100 x 150 and marked shrunk.
  if (tall) {  // fit by height
    h = P.y;
    w = h / aspect;
    if (w > P.x) { w = P.x; h = w * aspect; shrunk = true; }
  } else {     // fit by width
    w = P.x;
    h = w * aspect;
    if (h > P.y) { h = P.y; w = h / aspect; shrunk = true; }
  }
  // Leaves before the first write, so the rect keeps its earlier layout.
  if (stuckEdge == eStuckEdge::Bottom && !tall && !shrunk) return false;
  rt->pivot = {0.5f, 0.5f};
  switch (stuckEdge) {
    case eStuckEdge::Left:
      rt->anchorMin = {0, 0}; rt->anchorMax = {0, 1};
      // The anchors stretch over the parent's height, so sizeDelta holds only the difference from
      // it: height 300 in a parent of 300 is stored as 0.
      rt->sizeDelta = {w, h - P.y};
      // With a centred pivot, half the width puts the picture's side on the parent's edge. A
      // shrunk picture is centred in the parent instead: 200 wide in a parent of 400 has its
      // centre at 200.
      rt->anchoredPosition = {(shrunk ? P.x : w) / 2, 0};
      break;
    case eStuckEdge::Right:
      rt->anchorMin = {1, 0}; rt->anchorMax = {1, 1};
      rt->sizeDelta = {w, h - P.y};
      rt->anchoredPosition = {-(shrunk ? P.x : w) / 2, 0};
      break;
    case eStuckEdge::Top:
      rt->anchorMin = {0, 1}; rt->anchorMax = {1, 1};
      rt->sizeDelta = {w - P.x, h};
      rt->anchoredPosition = {0, -(shrunk ? P.y : h) / 2};
      break;
    case eStuckEdge::Bottom:
      rt->anchorMin = {0, 0}; rt->anchorMax = {1, 0};
      rt->sizeDelta = {w - P.x, h};
      rt->anchoredPosition = {0, (shrunk ? P.y : h) / 2};
      break;
  }
  return true;
}

void ImageSizeHandler::update() {
  RectTransform* p = parent.get();
  Image* img = image.get();
  if (!p || !img) return;
  // Runs each frame, so warned_ keeps the unsupported case to a single log entry.
  if (!layoutFor(p->size(), spriteAspect(img->sprite)) && !warned_) {
    log::error("ImageSizeHandler '{}': This is not done", entityName());
    warned_ = true;
  }
}

DL_ENUM(eStuckEdge, "Left", "Right", "Top", "Bottom");

DL_REGISTER_TYPE(CameraRescaler, Component) {
  t.field("currentCamera", &CameraRescaler::currentCamera);
  t.field("offset", &CameraRescaler::offset);
  t.field("refOrtographicSize", &CameraRescaler::refOrtographicSize);
  t.field("referenceSize", &CameraRescaler::referenceSize);
  t.field("zoomedLevel", &CameraRescaler::zoomedLevel);
  t.method("ZoomLevel", &CameraRescaler::ZoomLevel);
}
DL_REGISTER_TYPE(BackgroundAspectMover, Component) {
  t.field("camera", &BackgroundAspectMover::camera);
  t.field("viewportPosition", &BackgroundAspectMover::viewportPosition);
}
DL_REGISTER_TYPE(ScaleObjectToCamera, Component) {
  t.field("currentCamera", &ScaleObjectToCamera::currentCamera);
  t.field("holder", &ScaleObjectToCamera::holder);
}
DL_REGISTER_TYPE(KeepSquareInLayout, Component) {
  t.field("rectTransform", &KeepSquareInLayout::rectTransform);
  t.field("layout", &KeepSquareInLayout::layout);
  t.field("isHorizontal", &KeepSquareInLayout::isHorizontal);
}
// The label list is not registered because onStart clears and rebuilds it.
DL_REGISTER_TYPE(TextSizeEquilizer, Component) {}
DL_REGISTER_TYPE(SpritePreserveAspect, Component) {
  t.field("spriteRenderer", &SpritePreserveAspect::spriteRenderer);
  t.method("Resize", &SpritePreserveAspect::Resize);
}
DL_REGISTER_TYPE(ImageSizeHandler, Component) {
  t.field("stuckEdge", &ImageSizeHandler::stuckEdge);
  t.field("image", &ImageSizeHandler::image);
  t.field("imageRect", &ImageSizeHandler::imageRect);
  t.field("parent", &ImageSizeHandler::parent);
}

}  // namespace dl
