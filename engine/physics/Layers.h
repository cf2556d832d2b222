#pragma once
// 32 named collision layers and the matrix of which layers collide. Layer 0 is "Default"; all pairs
// collide until told otherwise. Queries use layer masks (bit i = layer i).
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace dl {

class LayerTable {
 public:
  LayerTable();

  // Out-of-range indices are logged and ignored. Names need not be unique; lookups find the lowest.
  void setLayerName(int index, std::string_view name);
  const std::string& layerName(int index) const;
  // -1 for an unknown or empty name.
  int layerIndex(std::string_view name) const;
  // Unknown names are logged (warning) and contribute no bit.
  LayerMask maskOf(std::initializer_list<std::string_view> names) const;
  LayerMask maskOf(std::span<const std::string> names) const;

  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  bool layersCollideUnchecked(int a, int b) const { return (matrix_[a] >> b) & 1u; }  // 0 <= a, b < 32
  // The layers that layer `a` collides with.
  LayerMask collisionMask(int a) const;

 private:
  LayerMask bit(std::string_view name) const;
  std::array<std::string, kLayerCount> names_;
  std::array<LayerMask, kLayerCount> matrix_;
};

}  // namespace dl
