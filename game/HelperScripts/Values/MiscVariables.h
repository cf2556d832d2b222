#pragma once
// The quiet members of the value family: stored values without change lists, and notes for designers.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace dl {

// A picture, held by its sprite name until the renderer offers a sprite asset type.
class SpriteVariable : public Asset {
 public:
  std::string value;
  void SetValue(const std::string& spriteName) { value = spriteName; }
  operator const std::string&() const { return value; }
  std::string toString() const override { return value; }
};

class QuaternionVariable : public Asset {
 public:
  Quat value;
  void SetValue(Quat q) { value = q; }
  operator Quat() const { return value; }
  std::string toString() const override;  // "(x, y, z, w)"
};

// A physics layer mask: bit n set = layer n.
class LayerMaskVariable : public Asset {
 public:
  int32_t value = 0;
  operator int() const { return value; }
  std::string toString() const override { return std::to_string(value); }
};

// A designer's note naming a state; nothing reads it at run time.
class StateVariable : public Asset {
 public:
  std::string stateName;
  std::string description;
};

// The environment a build was exported for; nothing reads it at run time.
class PreExportInfoSO : public Asset {
 public:
  std::string enviroment = "Nothing";
};

}  // namespace dl
