/*
 * Ends short-lived effects and lets them rise and fade. The two components work independently:
 * RiseAndFade only moves and fades the entity, while EffectTimeout returns it to its pool or
 * destroys it.
 */
#include "game/Objects/Enemies/Death/EffectTimeout.h"

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/WorldRenderer.h"
#include "game/HelperScripts/Pools/EntityPool.h"

namespace dl {

void EffectTimeout::update() {
  elapsed += useUnscaledTime ? time().unscaledDeltaTime : time().deltaTime;
  if (elapsed >= lifetime) Release();
}

void EffectTimeout::Release() {
  // Reset before the entity goes back, because a reused one would otherwise time out on its first
  // update.
  elapsed = 0;
  if (auto* back = getComponent<SendToPool>()) back->SendBackToPool();
  else entity().destroy();
}

void RiseAndFade::onEnable() {
  elapsed = 0;
  setAlpha(1);
}

void RiseAndFade::update() {
  float dt = time().deltaTime;
  elapsed += dt;
  Vec3 p = entity().localPosition();
  entity().setLocalPosition({p.x, p.y + riseSpeed * dt, p.z});
  // With fadeTime 2, alpha is 0.75 after 0.5 seconds; a fadeTime of zero or less hides the entity
  // on the first update.
  setAlpha(fadeTime > 0 ? clamp01(1 - elapsed / fadeTime) : 0);
}

void RiseAndFade::setAlpha(float a) {
  std::vector<WorldRenderer*> renderers;
  entity().getComponentsInChildren<WorldRenderer>(renderers, true);
  for (auto* r : renderers) r->setAlpha(a);
}

DL_REGISTER_TYPE(EffectTimeout, Component) {
  t.field("lifetime", &EffectTimeout::lifetime);
  t.field("useUnscaledTime", &EffectTimeout::useUnscaledTime);
  t.method("Release", &EffectTimeout::Release);
}

DL_REGISTER_TYPE(RiseAndFade, Component) {
  t.field("riseSpeed", &RiseAndFade::riseSpeed);
  t.field("fadeTime", &RiseAndFade::fadeTime);
}

}  // namespace dl
