#pragma once
// Something the creature crashes into that sets how long it is pushed back.
namespace dl {

class IEnemyShield {
 public:
  virtual ~IEnemyShield() = default;
  // The factor applied to the creature's push-back time.
  virtual float OnHit() = 0;
  // Bound at design time (the end of the hit animation); no code calls it.
  virtual void OnHitDone() = 0;
};

}  // namespace dl
