#pragma once
// The move limit of a level: counts moves while `isCalculating` is set and, at the selected creature's
// MaxNumberOfMoves, calls OnGameFinished with "Done" (once in the component's life).
#include "engine/core/Component.h"
#include "engine/data/BoundEvent.h"

namespace dl {

class IntVariable;
class EventObjectScriptable;
class BoolVariable;
class FloatVariable;

class MovementLimiter : public Component {
 public:
  static constexpr const char* kFinishedText = "Done";

  bool hasCalledEvent = false;
  IntVariable* numberOfMoves = nullptr;
  IntVariable* maxNumberOfMoves = nullptr;
  EventObjectScriptable* OnGameFinished = nullptr;
  BoolVariable* isCalculating = nullptr;
  FloatVariable* remainingMoves = nullptr;  // moves left, for the HUD (kept at 0 without a limit)
  BoundEvent<> OnNoMoveLimit;               // invoked when created in a world without a move limit

  void OnMove();

 protected:
  void onCreate() override;

 private:
  void showRemaining();
};

}  // namespace dl
