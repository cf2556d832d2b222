#pragma once
// A spawner placed by a level flow step (timer or per-kill). The flow runner switches the spawners of a
// wave off for good when the flow moves on to the next wave.
namespace dl {

class IEnemySpawner {
 public:
  virtual ~IEnemySpawner() = default;
  virtual void DestroySpawner() = 0;
};

}  // namespace dl
