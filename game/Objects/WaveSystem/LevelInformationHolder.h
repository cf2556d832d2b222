#pragma once
// Describes a level for the selection screens: its arena, picture, price and high score.
#include <string>

#include "engine/data/Asset.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

class PlayerPrefIntVariable;
class StringVariable;

class LevelInformationHolder : public Asset {
 public:
  int ID = 0;
  Level level;             // the arena template
  std::string levelImage;  // picture name
  int price = 0;
  PlayerPrefIntVariable* highScore = nullptr;
  bool forceUnlock = false;
  StringVariable* sceneName = nullptr;
  int numberOfEnemiesToKill = 5;

  bool IsUnlocked() const { return forceUnlock; }
  void SetUnlock(bool state) { forceUnlock = state; }
  // Copies everything but numberOfEnemiesToKill.
  void FillWith(const LevelInformationHolder& other);
  bool CheckCanScoreUnlock(int score) const { return score >= price; }
};

}  // namespace dl
