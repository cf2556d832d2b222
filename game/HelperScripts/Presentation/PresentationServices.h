#pragma once
// Seams the presentation helpers use for things other parts of the game provide: the analytics design
// event (game/HelperScripts/EventSystem/DesignEvents.h), the target frame rate (the app reads it), and
// the transform a tween drives for an entity.
#include "engine/core/Entity.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenTargets.h"
#include "game/HelperScripts/EventSystem/DesignEvents.h"

namespace dl {

// The frame rate the app should aim for (0 = no preference).
int targetFrameRate();
void setTargetFrameRate(int fps);

// The tweenable transform of an entity: its RectTransform on the UI, otherwise its plain transform
// (an adapter component is added on first use). Tracked by the entity's lifetime.
TweenTarget<ITweenTransform> tweenTransformOf(Entity& e);
ITweenTransform& tweenTransformRef(Entity& e);

// Height / width of a sprite's picture (1 for vector sprites or when no renderer is open).
float spriteAspect(const Sprite* s);

}  // namespace dl
