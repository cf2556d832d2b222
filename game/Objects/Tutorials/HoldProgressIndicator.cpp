/*
 * Draws a ring at the touch point that fills while the player holds a press. Each frame it reads
 * the press, timer and touch point from the player's PlayerLineDragPathing, turns the timer into a
 * fill, and moves its own rectangle there; with no press the ring is made invisible.
 */
#include "game/Objects/Tutorials/HoldProgressIndicator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Objects/Player/PlayerLineDragPathing.h"

namespace dl {

// The timer counts down, so the fill is what has gone: 0.2 left of 0.5 gives 0.6. No waiting time
// counts as full, which also avoids dividing by zero.
float HoldProgressIndicator::progress(float timer, float waitTime) {
  if (waitTime <= 0) return 1;
  return std::clamp(1.0f - timer / waitTime, 0.0f, 1.0f);
}

void HoldProgressIndicator::onCreate() {
  if (!ring.get()) ring.reset(getComponent<Image>());
  // Scene data cannot name an image's fill type ("type" names the component there): the ring fills.
  if (Image* img = ring.get()) img->type = ImageType::Filled;
}

void HoldProgressIndicator::lateUpdate() {
  // Looked up again while the handle is empty, so a player that appears later is still found.
  if (!planner.get())
    if (Entity* p = engine().findWithTag("Player")) planner.reset(p->getComponent<PlayerLineDragPathing>());
  Image* img = ring.get();
  if (!img) return;
  PlayerLineDragPathing* p = planner.get();
  Camera2D* cam = Camera2D::main();
  auto* rt = getComponent<RectTransform>();
  Canvas* canvas = rt ? rt->canvas() : nullptr;
  const bool pressing = p && p->hasPressedDown && cam && canvas;
  if (!pressing) {
    // Hidden through alpha alone, so the component stays enabled and notices the next press.
    img->color.a = 0;
    return;
  }
  const float done = progress(p->timer, p->waitTimeForInput);
  img->fillAmount = done;
  const Color c = done >= 1 ? readyColor : holdColor;
  // See-through, so the creature or an enemy under the finger stays visible.
  img->color = Color{c.r, c.g, c.b, done >= 1 ? 0.55f : 0.4f};
  const Vec2 at = canvas->screenToCanvas(cam->worldToScreen(p->touchPoint.xy()));
  // Both anchors share one point, so the position is a plain offset whatever anchors the scene
  // set.
  rt->anchorMin = rt->anchorMax = Vec2{0, 0};
  rt->anchoredPosition = at;
}

DL_REGISTER_TYPE(HoldProgressIndicator, Component) {
  t.field("planner", &HoldProgressIndicator::planner);
  t.field("ring", &HoldProgressIndicator::ring);
  t.field("holdColor", &HoldProgressIndicator::holdColor);
  t.field("readyColor", &HoldProgressIndicator::readyColor);
}

}  // namespace dl
