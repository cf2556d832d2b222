// Registration of the contact verdict, the attack-collision base, the obstacle marker, the backstab point and the wall spike.
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "game/Objects/Enemies/Contact/AttackCollisionController.h"
#include "game/Objects/Enemies/Contact/BackstabPointController.h"
#include "game/Objects/Enemies/Contact/CollisionResult.h"
#include "game/Objects/Enemies/Contact/Obstacle.h"
#include "game/Objects/Enemies/Contact/WallSpike.h"

namespace dl {

DL_ENUM(CollisionResult, "Collision", "SuccesfullHit", "Nothing");

DL_REGISTER_ABSTRACT(AttackCollisionController, Component) {
  t.method("OnDeath", &AttackCollisionController::OnDeath);
}
DL_REGISTER_TYPE(Obstacle, Component) {}
DL_REGISTER_TYPE(BackstabPointController, Component) {
  t.field("OnGotHit", &BackstabPointController::OnGotHit);
  t.method("OnDeath", &BackstabPointController::OnDeath);
}
DL_REGISTER_TYPE(WallSpike, Component) {
  t.call("OnHit", [](WallSpike& s) { s.OnHit(); });
  t.method("OnHitDone", &WallSpike::OnHitDone);
}

}  // namespace dl
