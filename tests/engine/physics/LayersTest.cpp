/*
 * Checks a LayerTable without a world: names map to indices and masks, and the collision matrix is
 * symmetric.
 */
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

TEST(LayerTable, NamesMasksAndMatrix) {
  log::setQuiet(true);
  LayerTable t;
  t.setLayerName(1, "Wall");
  t.setLayerName(31, "Enemy");
  t.setLayerName(32, "Nope");  // out of range: ignored
  EXPECT_EQ(t.layerIndex("Default"), 0);
  EXPECT_EQ(t.layerIndex("Enemy"), 31);
  EXPECT_EQ(t.layerIndex("Nope"), -1);
  EXPECT_EQ(t.layerIndex(""), -1);
  // Compared as a difference because the tally is global; the one unknown name adds a warning but
  // no bit.
  int warnings = log::tally().warnings;
  EXPECT_EQ(t.maskOf({"Wall", "Enemy", "Missing"}), (1u << 1) | (1u << 31));
  EXPECT_EQ(log::tally().warnings, warnings + 1);
  EXPECT_TRUE(t.layersCollide(1, 31));
  t.setLayersCollide(31, 1, false);
  EXPECT_FALSE(t.layersCollide(1, 31));
  // Cleared as (31, 1) yet visible from layer 1, with the other bits still set.
  EXPECT_EQ(t.collisionMask(1), ~(1u << 31));
  EXPECT_FALSE(t.layersCollide(1, 40));
  log::setQuiet(false);
}

}  // namespace
}  // namespace dl
