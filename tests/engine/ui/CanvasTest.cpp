/*
 * Checks how a canvas maps its units to screen pixels and in what order and opacity it draws. The
 * fixture tests build elements, set their anchors, call start(), and only then read rectangles or
 * draw. Expected values are worked out by hand from the scale at each window size.
 */
#include "UiFixture.h"

#include "engine/ui/Image.h"

namespace dl::test {

// The width and height ratios blend as a geometric mean, not an arithmetic one: 1920x1080 gives
// 1.7778 and 0.5625, whose product is 1, so match 0.5 yields 1.
TEST(CanvasScale, BlendsWidthAndHeightRatios) {
  struct Case { Vec2 screen; float match; float scale; };
  const Case cases[] = {
      {{540, 960}, 0.5f, 0.5f},    {{540, 960}, 0.0f, 0.5f},   {{1080, 1920}, 0.5f, 1.0f},
      {{1920, 1080}, 0.0f, 1.7778f}, {{1920, 1080}, 1.0f, 0.5625f}, {{1920, 1080}, 0.5f, 1.0f},
  };
  for (auto& c : cases)
    EXPECT_NEAR(Canvas::scaleFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-3f) << c.screen.x << "x" << c.screen.y;
}

class CanvasAnchors : public UiTest {};

TEST_F(CanvasAnchors, PlacesRectanglesAtEachWindowSize) {
  // A 200x100 box pinned 40 units from the top-right corner, and a full-width bar at the bottom.
  Entity* box = element("Box", {-40, -40}, {200, 100});
  auto* brt = box->getComponent<RectTransform>();
  brt->anchorMin = brt->anchorMax = {1, 1};
  brt->pivot = {1, 1};
  Entity* bar = element("Bar", {0, 0}, {0, 150});
  auto* bart = bar->getComponent<RectTransform>();
  // Anchors spanning 0 to 1 in x make the width relative to the parent, so a size of 0 means full
  // width.
  bart->anchorMin = {0, 0};
  bart->anchorMax = {1, 0};
  bart->pivot = {0.5f, 0};
  start();

  struct Case { int w, h; RectF boxPx; RectF barPx; };
  // Screen rectangles count y downwards from the top. At 540x960 the scale is 0.5, so the 40 unit
  // margin becomes 20 pixels and the 200x100 box 100x50.
  const Case cases[] = {
      {540, 960, {540 - 20 - 100, 20, 100, 50}, {0, 960 - 75, 540, 75}},
      {1080, 1920, {1080 - 40 - 200, 40, 200, 100}, {0, 1920 - 150, 1080, 150}},
      // Wide: scale 1 at match 0.5; the canvas is 1920 x 1080 units.
      {1920, 1080, {1920 - 40 - 200, 40, 200, 100}, {0, 1080 - 150, 1920, 150}},
  };
  for (auto& c : cases) {
    UiScreen::setSize(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    expectRect(brt->screenRect(), c.boxPx);
    expectRect(bart->screenRect(), c.barPx);
  }
}

TEST_F(CanvasAnchors, ChildScaleAndStretchFollowParent) {
  Entity* panel = element("Panel", {0, 0}, {400, 400});
  Entity* inner = element("Inner", {0, 0}, {0, 0}, panel);
  inner->getComponent<RectTransform>()->stretch(10, 10, 10, 10);
  panel->setLocalScale({0.5f, 0.5f, 1});
  start();
  UiScreen::setSize(1080, 1920);
  // The panel is centred: 400 units scaled by half about its centre.
  expectRect(panel->getComponent<RectTransform>()->screenRect(), {540 - 100, 960 - 100, 200, 200});
  // rect() leaves out the panel's scale: 400 less 10 on each side is 380. screenRect() applies it,
  // giving 190. At this window size one unit is one pixel, so only the panel's scale separates the
  // two.
  expectRect(inner->getComponent<RectTransform>()->rect(), {540 - 190, 960 - 190, 380, 380});
  expectRect(inner->getComponent<RectTransform>()->screenRect(), {540 - 95, 960 - 95, 190, 190});
}

TEST_F(CanvasAnchors, DrawsInHierarchyOrderWithGroupAlpha) {
  Entity* a = element("A", {0, 0}, {100, 100});
  a->addComponent<Image>()->color = Color{1, 0, 0, 1};
  Entity* b = element("B", {0, 0}, {50, 50}, a);
  b->addComponent<Image>()->color = Color{0, 1, 0, 1};
  a->addComponent<FadeGroup>()->alpha = 0.5f;
  b->addComponent<FadeGroup>()->alpha = 0.5f;
  start();
  RecordingPainter p;
  canvas->draw(p);
  ASSERT_EQ(p.calls.size(), 2u);
  EXPECT_FLOAT_EQ(p.calls[0].c.r, 1);
  EXPECT_FLOAT_EQ(p.calls[0].c.a, 0.5f);
  EXPECT_FLOAT_EQ(p.calls[1].c.g, 1);
  // Group alphas multiply down the hierarchy: 0.5 * 0.5 = 0.25 for the child, drawn after its
  // parent.
  EXPECT_FLOAT_EQ(p.calls[1].c.a, 0.25f);
}

}  // namespace dl::test
