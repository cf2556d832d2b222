/*
 * Plays the opening and closing of a shield from one flag. setBool records the flag and sends
 * OnHit; update moves open_ towards 1 or 0, and apply computes the arcs from open_ and the design
 * values recorded by onStart. Because it starts from those values each time, repeated hits do not
 * add up.
 */
#include "game/Objects/Enemies/Contact/ShieldArcAnimator.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"

namespace dl {

void ShieldArcAnimator::setBool(std::string_view name, bool value) {
  if (name != kHit) {
    if (!warned_) log::warn("ShieldArcAnimator on {} has no parameter '{}'", entity().path(), name);
    warned_ = true;
    return;
  }
  // Only a change from clear to set is an opening; setting "Hit" again while it is set neither
  // repeats OnHit nor re-arms the end event.
  const bool opening = value && !hit_;
  if (opening) endSent_ = false;
  hit_ = value;
  if (opening) OnHit.invoke();
}

bool ShieldArcAnimator::getBool(std::string_view name) const { return name == kHit && hit_; }

void ShieldArcAnimator::onStart() {
  if (arcs.empty()) {
    std::vector<ShapeRenderer*> found;
    entity().getComponentsInChildren<ShapeRenderer>(found, true);
    for (auto* r : found)
      if (r->shape == ShapeKind::Arc) arcs.emplace_back(r);
  }
  design_.clear();
  for (auto& h : arcs) {
    ShapeRenderer* r = h.get();
    // An empty Design for a dead handle keeps design_ and arcs aligned by index.
    design_.push_back(r ? Design{r->arcFrom, r->arcTo, r->radius, r->tint} : Design{});
  }
  started_ = true;
}

void ShieldArcAnimator::update() {
  if (!started_) return;
  float dt = time().deltaTime;
  float before = open_;
  if (hit_) open_ = openTime > 0 ? std::min(1.0f, open_ + dt / openTime) : 1.0f;
  else open_ = closeTime > 0 ? std::max(0.0f, open_ - dt / closeTime) : 0.0f;
  if (open_ != before) apply();
  if (hit_ && open_ >= 1 && !endSent_) {
    // Holds the event to one per opening, since open_ stays at 1 until "Hit" is cleared.
    endSent_ = true;
    OnHitAnimationEnd.invoke();
  }
}

void ShieldArcAnimator::apply() {
  float k = open_ * open_ * (3 - 2 * open_);  // smooth in and out
  for (size_t i = 0; i < arcs.size() && i < design_.size(); ++i) {
    ShapeRenderer* r = arcs[i].get();
    if (!r) continue;
    const Design& d = design_[i];
    float mid = (d.from + d.to) * 0.5f;
    // With openFraction 0.6, a fully open arc designed from 0 to 100 has mid 50 and half 20, so it
    // covers 30 to 70.
    float half = (d.to - d.from) * 0.5f * (1 - openFraction * k);
    r->arcFrom = mid - half;
    r->arcTo = mid + half;
    r->radius = d.radius + recoil * k;
    r->tint = Color::lerp(d.tint, d.tint * hitTint, k);
  }
}

DL_REGISTER_TYPE(ShieldArcAnimator, Component) {
  t.field("arcs", &ShieldArcAnimator::arcs);
  t.field("openTime", &ShieldArcAnimator::openTime);
  t.field("closeTime", &ShieldArcAnimator::closeTime);
  t.field("openFraction", &ShieldArcAnimator::openFraction);
  t.field("recoil", &ShieldArcAnimator::recoil);
  t.field("hitTint", &ShieldArcAnimator::hitTint);
  t.field("OnHitAnimationEnd", &ShieldArcAnimator::OnHitAnimationEnd);
  t.field("OnHit", &ShieldArcAnimator::OnHit);
  t.call("Open", [](ShieldArcAnimator& a) { a.setBool(ShieldArcAnimator::kHit, true); });
  t.call("Close", [](ShieldArcAnimator& a) { a.setBool(ShieldArcAnimator::kHit, false); });
}

}  // namespace dl
