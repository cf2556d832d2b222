/*
 * Keeps the layer names and a symmetric collision matrix with one mask per layer. Names become
 * bits through layerIndex() and bit(), which maskOf() ORs together; a bad index or unknown name
 * yields an empty result instead of failing. setLayersCollide() writes both rows of a pair, so
 * either argument order gets the same answer.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

namespace dl {
namespace {
bool inRange(int i) { return i >= 0 && i < kLayerCount; }
// layerName() returns a reference, so an out-of-range index needs a string that outlives the call.
const std::string kEmpty;
}  // namespace

LayerTable::LayerTable() {
  names_[0] = "Default";
  matrix_.fill(kAllLayers);
}

void LayerTable::setLayerName(int index, std::string_view name) {
  if (!inRange(index)) {
    log::warn("Physics layer index {} out of range (0..31)", index);
    return;
  }
  names_[index] = std::string(name);
}

const std::string& LayerTable::layerName(int index) const { return inRange(index) ? names_[index] : kEmpty; }

int LayerTable::layerIndex(std::string_view name) const {
  // Unnamed layers hold an empty string, so an empty name would otherwise match one of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

LayerMask LayerTable::bit(std::string_view name) const {
  int i = layerIndex(name);
  if (i < 0) {
    log::warn("Unknown physics layer '{}'", name);
    return 0;
  }
  // Layer 3 gives 1 << 3 = 8.
  return LayerMask{1} << i;
}

LayerMask LayerTable::maskOf(std::initializer_list<std::string_view> names) const {
  LayerMask m = 0;
  for (std::string_view n : names) m |= bit(n);
  return m;
}

LayerMask LayerTable::maskOf(std::span<const std::string> names) const {
  LayerMask m = 0;
  for (const std::string& n : names) m |= bit(n);
  return m;
}

void LayerTable::setLayersCollide(int a, int b, bool collide) {
  if (!inRange(a) || !inRange(b)) {
    log::warn("Physics layer pair ({}, {}) out of range (0..31)", a, b);
    return;
  }
  if (collide) {
    matrix_[a] |= LayerMask{1} << b;
    matrix_[b] |= LayerMask{1} << a;
  } else {
    matrix_[a] &= ~(LayerMask{1} << b);
    matrix_[b] &= ~(LayerMask{1} << a);
  }
}

bool LayerTable::layersCollide(int a, int b) const {
  if (!inRange(a) || !inRange(b)) return false;
  return (matrix_[a] >> b) & 1u;
}

LayerMask LayerTable::collisionMask(int a) const { return inRange(a) ? matrix_[a] : 0; }

}  // namespace dl
