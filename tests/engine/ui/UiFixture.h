/*
 * Turns painter calls into a list and gives UI tests a small canvas tree that real engine frames
 * can work on. SetUp resets the UI system and creates the root with its Canvas. A test then hangs
 * children under it with element(), calls start() to place the tree and run one frame, and
 * compares the resulting rectangles with expectRect().
 */
#pragma once
// A recording painter and a small engine + canvas fixture for UI tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Painter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"

namespace dl::test {

// Calls pile up in drawing order and nothing here clears them, so a test interested in one frame
// empties the list first. Outlined circles, arcs, polygons, lines and glows store an empty
// rectangle: only their name and colour can be checked.
class RecordingPainter : public Painter {
 public:
  struct Call {
    std::string what;
    RectF r;
    Color c;
  };
  int w = 540, h = 960;
  std::vector<Call> calls;
  int width() const override { return w; }
  int height() const override { return h; }
  SDL_Renderer* sdl() const override { return nullptr; }
  void fillRect(const RectF& r, Color c) override { calls.push_back({"fillRect", r, c}); }
  void fillRoundedRect(const RectF& r, float, Color c) override { calls.push_back({"fillRoundedRect", r, c}); }
  void strokeRoundedRect(const RectF& r, float, float, Color c) override { calls.push_back({"strokeRoundedRect", r, c}); }
  // Stored as the bounding box: centre (10, 20) with radius 5 becomes {5, 15, 10, 10}.
  void fillCircle(Vec2 p, float rad, Color c) override { calls.push_back({"fillCircle", {p.x - rad, p.y - rad, 2 * rad, 2 * rad}, c}); }
  void strokeCircle(Vec2, float, float, Color c) override { calls.push_back({"strokeCircle", {}, c}); }
  void strokeArc(Vec2, float, float, float, float, Color c) override { calls.push_back({"strokeArc", {}, c}); }
  void fillPolygon(std::span<const Vec2>, Color c) override { calls.push_back({"fillPolygon", {}, c}); }
  void polyline(std::span<const Vec2>, float, Color c, bool) override { calls.push_back({"polyline", {}, c}); }
  void glowCircle(Vec2, float, float, Color c) override { calls.push_back({"glowCircle", {}, c}); }
  void glowPolyline(std::span<const Vec2>, float, float, Color c) override { calls.push_back({"glowPolyline", {}, c}); }
  void drawTexture(SDL_Texture*, const RectF*, const RectF& d, Color c, float) override { calls.push_back({"drawTexture", d, c}); }
  // A null clip is stored as an empty rectangle, so it looks the same as clipping to an empty one.
  void setClip(const RectF* r) override { calls.push_back({"setClip", r ? *r : RectF{}, {}}); }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Matches the default size of RecordingPainter; keep the two equal.
    UiScreen::setSize(540, 960);
    engine.system<UiSystem>().reset();
    root = scene.createEntity("Canvas");
    canvas = root->addComponent<Canvas>();
  }
  void TearDown() override { engine.system<UiSystem>().reset(); }
  // A child with a RectTransform: centred anchors, given size and position.
  Entity* element(const std::string& name, Vec2 pos, Vec2 size, Entity* parent = nullptr) {
    Entity* e = scene.createEntity(name, parent ? parent : root);
    auto* rt = e->addComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return e;
  }
  // Call this after the tree is built and its fields are set.
  void start() {
    engine.place(*root);
    engine.runFrame(1 / 60.f);
  }
  Engine engine;
  // Must stay declared after engine, because members are initialised in declaration order.
  Scene& scene = engine.createScene("UiTest");
  Entity* root = nullptr;
  Canvas* canvas = nullptr;
};

inline void expectRect(const RectF& a, const RectF& b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.w, b.w, tol);
  EXPECT_NEAR(a.h, b.h, tol);
}

}  // namespace dl::test
