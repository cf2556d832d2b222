#pragma once
// The round's state. Stored as a 32-bit int in GameStateVariable; the names are the ones scene and
// asset data use ("Planning", "GameOver", ...).
#include <cstdint>

namespace dl {

enum class GameState : int32_t {
  MainMenu = 0,  // outside a round
  Moving = 1,    // the creature runs its planned path
  Planning = 2,  // the player lays out dashes
  Pause = 3,     // paused (entered only from Moving)
  GameOver = 4,  // the round has ended, lost or won
  Victory = 5,   // defined; no operation sets it
};

// "MainMenu", "Moving", ...; "Unknown" for a value outside the list.
const char* gameStateName(GameState s);

}  // namespace dl
