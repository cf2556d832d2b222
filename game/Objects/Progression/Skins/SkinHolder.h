#pragma once
// Skins: each one a data asset with its looks (round, large preview, button), a price in Bits and a
// persisted unlock flag; the holder lists them in display order. Lookups by id fall back to the first
// skin; the round's renderer lookup does not (an unknown id keeps the current look).
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class PlayerPrefIntVariable;

class SkinInformationHolder : public Asset {
 public:
  int id = 0;
  std::string skinName;
  PlayerPrefIntVariable* isUnlocked = nullptr;
  TemplateRef renderer;         // the look in the round
  TemplateRef UIRenderer;       // large preview
  TemplateRef UIColorRenderer;  // coloured button image
  TemplateRef fadedRenderer;    // faded button image
  TemplateRef explosion;        // the player's death explosion
  int price = 0;

  bool IsUnlocked() const;
  void SetUnlocked(int status);
  void FillFromRemoteConfig(int newPrice, const std::string& newName);
};

class SkinHolder : public Asset {
 public:
  std::vector<SkinInformationHolder*> skins;

  int Length() const { return static_cast<int>(skins.size()); }
  SkinInformationHolder* Item(int i) const;
  SkinInformationHolder* GetSkinInformationHolder(int id) const;
  const TemplateRef* GetSkinRenderer(int id) const;
  int GetPrice(int id) const;
  bool IsUnlocked(int id) const;
  void SetUnlockState(int id, bool unlocked);
  int IndexOf(int id) const;  // -1 when no skin has it
};

}  // namespace dl
