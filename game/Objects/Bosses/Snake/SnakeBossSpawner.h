#pragma once
// Builds the snake boss's chain when created: part 0 trails the head, part k trails part k - 1, and
// counts the parts' deaths; OnAllBodyDead runs when the last one dies.
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class SnakeBodyController;

class SnakeBossSpawner : public Component {
 public:
  TemplateRef snakeBodyPrefab;
  Handle<Entity> snakeHead;
  int numberOfBodyParts = 5;
  std::vector<Handle<SnakeBodyController>> bodyParts;
  int numberOfBodyPartsAlive = 0;
  CallbackList<> OnAllBodyDead;
  int nameCounter = 0;

  std::vector<SnakeBodyController*> BodyParts() const;
  // A living part drawn at random; nullptr when none lives (or none was met in 999 draws).
  SnakeBodyController* GetRandomAliveBodypart() const;
  void OnDeathOfBodyPart();

 protected:
  void onCreate() override;

 private:
  std::vector<Subscription> links_;
};

}  // namespace dl
