#pragma once
// A pool of inactive copies of entity templates for short-lived visuals. Copies live as children of
// the pool; the queue holds only those waiting in it, so a refill while copies are out grows the total.
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class EntityPool : public Component {
 public:
  std::deque<Handle<Entity>> pool;     // waiting copies, oldest first (run-time only)
  std::vector<TemplateRef> templates;  // each refill copy comes from one, chosen uniformly
  int poolSize = 0;                    // a refill tops the queue up to this many

  // Oldest waiting copy, activated (refills first when none waits). nullptr when the pool cannot make any.
  Entity* Get();
  // The same copy placed at a world position and rotation (degrees), a child of `parent` (world kept),
  // and still inactive: the caller activates it.
  Entity* Get(Vec3 position, float rotation, Entity* parent);
  // A copy at `transform`'s position, its child, activated.
  Entity* SpawnEntityAt(Entity* transform);
  // Deactivates `e`, brings it back under the pool at the pool's position and queues it.
  void ReturnObject(Entity* e);
  void FillPool();

 protected:
  void onCreate() override { FillPool(); }

 private:
  Entity* take();
};

// Placed on pooled templates: sends its entity back to the pool that made it, or destroys it when
// there is none (never made by a pool, or the pool is gone).
class SendToPool : public Component {
 public:
  Handle<EntityPool> pool;

  void SendBackToPool();
};

}  // namespace dl
