#pragma once
// The move limit of a level: counts moves while `isCalculating` is set and, at the selected creature's
// MaxNumberOfMoves, calls OnGameFinished with "Done" (once in the component's life).
#include "engine/core/Component.h"

namespace dl {

class IntVariable;
class EventObjectScriptable;
class BoolVariable;

class MovementLimiter : public Component {
 public:
  static constexpr const char* kFinishedText = "Done";

  bool hasCalledEvent = false;
  IntVariable* numberOfMoves = nullptr;
  IntVariable* maxNumberOfMoves = nullptr;
  EventObjectScriptable* OnGameFinished = nullptr;
  BoolVariable* isCalculating = nullptr;

  void OnMove();

 protected:
  void onCreate() override;
};

}  // namespace dl
