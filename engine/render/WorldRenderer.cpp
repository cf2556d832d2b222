/*
 * Keeps a per-engine list of enabled world renderers and paints them in order. onEnable() adds a
 * component, onDisable() and onDestroy() take it out, and installPass() hooks drawAll() into the
 * render passes. Each drawAll() sorts a copy of the list and hands every active renderer the same
 * camera view.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

namespace {
// Per engine: the renderers enabled in its scenes.
struct Registry {
  static constexpr SystemSlot kSystemSlot = SystemSlot::WorldRenderers;
  // Plain pointers, not owned: a renderer must leave the list before it is destroyed.
  std::vector<WorldRenderer*> enabled;
  std::vector<WorldRenderer*> sorted;  // reused every frame
  uint64_t nextSeq = 0;
  int passId = 0;
};
Registry& reg(Engine& e) { return e.system<Registry>(); }

// Reads two hex digits per channel, with alpha 255 if left out: "#ff8000" gives about (1, 0.502,
// 0, 1). `out` is written only on success, so bad input leaves it alone.
bool parseHex(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    unsigned x = 0;
    for (int k = 0; k < 2; ++k) {
      char c = s[1 + i * 2 + k];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      x = x * 16 + static_cast<unsigned>(d);
    }
    v[i] = x;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}
}  // namespace

DL_REGISTER_ABSTRACT(WorldRenderer, Component) {
  t.field("sortingLayer", &WorldRenderer::sortingLayer);
  t.field("order", &WorldRenderer::order);
  t.field("color", &WorldRenderer::tint);
  t.method("SetColor", &WorldRenderer::SetColor);
  t.method("SetAlpha", &WorldRenderer::SetAlpha);
  t.method("SetSortingOrder", &WorldRenderer::SetSortingOrder);
}

Xform Xform::of(const Entity& e) {
  Vec3 s = e.lossyScale();
  return {e.position().xy(), e.rotation(), {s.x, s.y}};
}

void WorldRenderer::SetColor(std::string hex) {
  Color c;
  if (!parseHex(hex, c)) {
    log::warn("{}: SetColor expects \"#rrggbb\" or \"#rrggbbaa\", got \"{}\"", entityName(), hex);
    return;
  }
  tint = c;
}

void WorldRenderer::onEnable() {
  auto& r = reg(engine());
  // Being listed twice would mean being drawn twice, so a repeated enable is ignored and keeps its
  // old sequence number.
  if (std::find(r.enabled.begin(), r.enabled.end(), this) != r.enabled.end()) return;
  seq_ = ++r.nextSeq;
  r.enabled.push_back(this);
}

void WorldRenderer::onDisable() { std::erase(reg(engine()).enabled, this); }
// Erasing an absent pointer does nothing, so this may follow onDisable().
void WorldRenderer::onDestroy() { std::erase(reg(engine()).enabled, this); }

size_t WorldRenderer::enabledCount() { return reg(Engine::current()).enabled.size(); }

void WorldRenderer::drawAll(Painter& p) {
  auto& r = reg(Engine::current());
  // Sorting a copy means that a draw() which enables or disables a renderer does not alter the
  // list being walked.
  r.sorted.assign(r.enabled.begin(), r.enabled.end());
  std::sort(r.sorted.begin(), r.sorted.end(), [](const WorldRenderer* a, const WorldRenderer* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    if (a->order != b->order) return a->order < b->order;
    // std::sort does not keep the order of equals; the unique sequence number does, putting the
    // renderer enabled last on top.
    return a->seq_ < b->seq_;
  });
  const WorldView view = Camera2D::mainView(p.width(), p.height());
  for (WorldRenderer* w : r.sorted) {
    if (!w->isActiveAndEnabled()) continue;  // destruction asked for this frame
    w->draw(p, view);
  }
  r.sorted.clear();
}

void WorldRenderer::installPass() {
  auto& r = reg(Engine::current());
  // An id of 0 means no pass is installed, so a second call adds no second pass and removePass()
  // must reset it.
  if (r.passId) return;
  r.passId = Engine::current().system<RenderPasses>().add(0, [](Painter& p) { drawAll(p); });
}

void WorldRenderer::removePass() {
  auto& r = reg(Engine::current());
  if (!r.passId) return;
  Engine::current().system<RenderPasses>().remove(r.passId);
  r.passId = 0;
}

}  // namespace dl
