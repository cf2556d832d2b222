/*
 * Gives each round state its text name, once in the DL_ENUM list and once in a switch, so a new
 * state needs both.
 */
#include "game/HelperScripts/Values/GameState.h"

#include "engine/data/FieldCodec.h"

namespace dl {

DL_ENUM(GameState, "MainMenu", "Moving", "Planning", "Pause", "GameOver", "Victory");

const char* gameStateName(GameState s) {
  switch (s) {
    case GameState::MainMenu: return "MainMenu";
    case GameState::Moving: return "Moving";
    case GameState::Planning: return "Planning";
    case GameState::Pause: return "Pause";
    case GameState::GameOver: return "GameOver";
    case GameState::Victory: return "Victory";
  }
  // Reached when an int outside 0 to 5, such as 6, was cast to GameState.
  return "Unknown";
}

}  // namespace dl
