#pragma once
// Immediate-mode overlay text (frame-rate display, debug readouts): call draw() every frame; the texts
// drawn during a frame appear in the overlay pass (order 2000) of that frame, in window pixels, and are
// forgotten afterwards.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace dl {

class Painter;

class OverlayText {
 public:
  struct Entry {
    std::string text;
    Vec2 pos;    // top-left, window pixels
    Vec2 size;   // box the text is clipped to
    float pixelSize;
    Color color;
  };
  static void draw(const std::string& text, Vec2 pos, Vec2 size = {300, 200}, float pixelSize = 28,
                   Color color = {1, 1, 1, 1});
  static const std::vector<Entry>& pending();
  static void clear();
  // Draws the pending texts and clears them (the overlay pass calls it).
  static void flush(Painter& p);
};

}  // namespace dl
