/*
 * Grows the entity to its design scale with a tween on every enable and raises OnAppeared when
 * that tween completes.
 */
#include "game/Objects/Enemies/Movement/EnemyAppearTween.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"

namespace dl {

void EnemyAppearTween::onEnable() {
  Entity* e = entityPtr();
  // Taken on the first enable only, so every later run aims at the same size.
  if (!haveScale_) {
    designScale_ = e->localScale();
    haveScale_ = true;
  }
  e->setLocalScale(designScale_ * startScale);
  // The callback holds a handle instead of a raw pointer, so it does nothing if the component is
  // gone by then.
  Handle<EnemyAppearTween> self(this);
  tween_ = Engine::current().system<TweenEngine>()
               .toVec3([e] { return e->localScale(); }, [e](Vec3 v) { e->setLocalScale(v); }, designScale_, duration)
               .setEase(Ease::OutBack)
               .setTarget(e->lifetime())
               .onComplete([self] {
                 if (EnemyAppearTween* s = self.get()) s->OnAppeared.invoke();
               });
}

// Disabled mid-way (returned to a pool): the next enable starts afresh from the design scale.
void EnemyAppearTween::onDisable() {
  // Killed before the scale is restored, so the tween cannot write over it afterwards.
  tween_.kill();
  entity().setLocalScale(designScale_);
}

DL_REGISTER_TYPE(EnemyAppearTween, Component) {
  t.field("duration", &EnemyAppearTween::duration);
  t.field("startScale", &EnemyAppearTween::startScale);
  t.field("OnAppeared", &EnemyAppearTween::OnAppeared);
}

}  // namespace dl
