/*
 * Finds skins by id and reads or changes their price and unlock flag. The id lookups rest on
 * IndexOf; price and unlock calls go through GetSkinInformationHolder, which replaces a miss with
 * the first skin, while GetSkinRenderer reports it as nullptr. An id is not a position: Item takes
 * a place in the list, and the two need not agree.
 */
#include "game/Objects/Progression/Skins/SkinHolder.h"

#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"

namespace dl {

// Only a stored 1 counts as unlocked; a skin without a flag stays locked.
bool SkinInformationHolder::IsUnlocked() const { return isUnlocked && isUnlocked->LatestValue() == 1; }

void SkinInformationHolder::SetUnlocked(int status) {
  if (isUnlocked) isUnlocked->SetValue(status);
  else log::error("Skin {} has no unlock flag", name());
}

void SkinInformationHolder::FillFromRemoteConfig(int newPrice, const std::string& newName) {
  price = newPrice;
  skinName = newName;
}

SkinInformationHolder* SkinHolder::Item(int i) const {
  return i >= 0 && i < Length() ? skins[static_cast<size_t>(i)] : nullptr;
}

// Empty slots are skipped, and when two skins share an id the first one in the list wins.
int SkinHolder::IndexOf(int id) const {
  for (int i = 0; i < Length(); ++i)
    if (skins[static_cast<size_t>(i)] && skins[static_cast<size_t>(i)]->id == id) return i;
  return -1;
}

// Item(0) is still nullptr for an empty list or an empty first slot, so callers have to check the
// result.
SkinInformationHolder* SkinHolder::GetSkinInformationHolder(int id) const {
  const int i = IndexOf(id);
  return i >= 0 ? skins[static_cast<size_t>(i)] : Item(0);
}

// The pointer leads into the skin asset itself, so it must not outlive that asset.
const TemplateRef* SkinHolder::GetSkinRenderer(int id) const {
  const int i = IndexOf(id);
  return i >= 0 ? &skins[static_cast<size_t>(i)]->renderer : nullptr;
}

int SkinHolder::GetPrice(int id) const {
  SkinInformationHolder* s = GetSkinInformationHolder(id);
  return s ? s->price : 0;
}

bool SkinHolder::IsUnlocked(int id) const {
  SkinInformationHolder* s = GetSkinInformationHolder(id);
  return s && s->IsUnlocked();
}

void SkinHolder::SetUnlockState(int id, bool unlocked) {
  if (SkinInformationHolder* s = GetSkinInformationHolder(id)) s->SetUnlocked(unlocked ? 1 : 0);
}

DL_REGISTER_TYPE(SkinInformationHolder, Asset) {
  t.field("id", &SkinInformationHolder::id);
  t.field("skinName", &SkinInformationHolder::skinName);
  t.field("isUnlocked", &SkinInformationHolder::isUnlocked);
  t.field("renderer", &SkinInformationHolder::renderer);
  t.field("UIRenderer", &SkinInformationHolder::UIRenderer);
  t.field("UIColorRenderer", &SkinInformationHolder::UIColorRenderer);
  t.field("fadedRenderer", &SkinInformationHolder::fadedRenderer);
  t.field("explosion", &SkinInformationHolder::explosion);
  t.field("price", &SkinInformationHolder::price);
}

DL_REGISTER_TYPE(SkinHolder, Asset) { t.field("skins", &SkinHolder::skins); }

}  // namespace dl
