// Registration of the two enemy tuning assets.
#include <string>

#include "engine/data/TypeRegistry.h"
#include "game/Objects/Enemies/Tuning/DuotsuSettingsSO.h"
#include "game/Objects/Enemies/Tuning/DutsoSettingsSO.h"

namespace dl {

namespace {
// std::to_string prints six decimals, so the defaults of DutsoSettingsSO read "Dutso speed
// 3.000000, rotation speed 0.300000".
std::string describe(const char* kind, float speed, float rotationSpeed) {
  return std::string(kind) + " speed " + std::to_string(speed) + ", rotation speed " + std::to_string(rotationSpeed);
}
}  // namespace

std::string DutsoSettingsSO::toString() const { return describe("Dutso", speed, rotationSpeed); }
std::string DuotsuSettingsSO::toString() const { return describe("Duotsu", speed, rotationSpeed); }

DL_REGISTER_TYPE(DutsoSettingsSO, Asset) {
  t.field("speed", &DutsoSettingsSO::speed);
  t.field("rotationSpeed", &DutsoSettingsSO::rotationSpeed);
}

// The field names match those of DutsoSettingsSO but the defaults do not: both values start at 0
// here, so an asset that is never filled has no speed.
DL_REGISTER_TYPE(DuotsuSettingsSO, Asset) {
  t.field("speed", &DuotsuSettingsSO::speed);
  t.field("rotationSpeed", &DuotsuSettingsSO::rotationSpeed);
}

}  // namespace dl
