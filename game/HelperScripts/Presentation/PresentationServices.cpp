/*
 * Holds the preferred frame rate and bridges entities and sprites to the tween and render modules.
 * A tween request picks the interface transform if there is one, else an adapter that forwards to
 * the entity, and ties it to the entity's lifetime.
 */
#include "game/HelperScripts/Presentation/PresentationServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/RectTransform.h"

namespace dl {

namespace {
int g_targetFps = 0;

// Plain entity transforms as tween targets (local position, scale, z rotation).
class EntityTweenTransform : public Component, public ITweenTransform {
 public:
  Vec3 tweenLocalPosition() const override { return entity().localPosition(); }
  void setTweenLocalPosition(Vec3 p) override { entity().setLocalPosition(p); }
  Vec3 tweenPosition() const override { return entity().position(); }
  void setTweenPosition(Vec3 p) override { entity().setPosition(p); }
  Vec3 tweenLocalScale() const override { return entity().localScale(); }
  void setTweenLocalScale(Vec3 s) override { entity().setLocalScale(s); }
  float tweenRotationZ() const override { return entity().localRotation(); }
  void setTweenRotationZ(float d) override { entity().setLocalRotation(d); }
};
}  // namespace

int targetFrameRate() { return g_targetFps; }
void setTargetFrameRate(int fps) { g_targetFps = fps; }

// The lookup order matters: an adapter is added only when neither transform exists, so repeated
// calls reuse the same one.
ITweenTransform& tweenTransformRef(Entity& e) {
  if (auto* rt = e.getComponent<RectTransform>()) return *rt;
  if (auto* t = e.getComponent<EntityTweenTransform>()) return *t;
  return *e.addComponent<EntityTweenTransform>();
}

TweenTarget<ITweenTransform> tweenTransformOf(Entity& e) { return {tweenTransformRef(e), e.lifetime()}; }

float spriteAspect(const Sprite* s) {
  if (!s) return 1;
  Engine* eng = Engine::currentOrNull();
  auto* rm = eng ? eng->module<RenderModule>() : nullptr;
  int w = 0, h = 0;
  // Both sides must be positive, which also rules out a division by zero. A picture 200 wide and
  // 100 high gives 0.5.
  if (rm && rm->textureSize(*s, w, h) && w > 0 && h > 0) return static_cast<float>(h) / static_cast<float>(w);
  return 1;
}

}  // namespace dl
