// The orthographic camera: a fixed visible width whatever the window, y up in the world and down on
// screen, conversions that undo each other, and the camera chosen as main.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera2D.h"

namespace {

struct CameraCase {
  int w, h;
  float visibleWidth;
  dl::Vec2 position;
};

class CameraTest : public ::testing::TestWithParam<CameraCase> {
 protected:
};

TEST_P(CameraTest, KeepsTheVisibleWidthAndConvertsBothWays) {
  const CameraCase& c = GetParam();
  dl::Engine engine;
  auto& s = engine.createScene("Cam");
  dl::Entity* e = s.createEntity("Camera");
  e->setPosition({c.position.x, c.position.y, -10});
  auto* cam = e->addComponent<dl::Camera2D>();
  cam->visibleWidth = c.visibleWidth;
  engine.place(*e);
  // The screen size is static, shared by all cameras, so each case sets its own before converting.
  dl::Camera2D::setScreenSize(c.w, c.h);

  // For 540 x 960 showing 10.8 units this is 10.8 * 960 / 540 = 19.2 units.
  EXPECT_NEAR(cam->visibleHeight(), c.visibleWidth * c.h / c.w, 1e-4f);
  // The camera's position is the middle of the screen; half the visible width right is the right edge.
  dl::Vec2 mid = cam->worldToScreen(c.position);
  EXPECT_NEAR(mid.x, c.w / 2.0f, 1e-3f);
  EXPECT_NEAR(mid.y, c.h / 2.0f, 1e-3f);
  // World y grows upwards and screen y downwards, so the top edge is pixel row 0. In the 400 x
  // 1000 case the corner is (-3 + 4.5, 4 + 11.25) = (1.5, 15.25), which lands on (400, 0).
  dl::Vec2 topRight = cam->worldToScreen(c.position + dl::Vec2{c.visibleWidth / 2, cam->visibleHeight() / 2});
  EXPECT_NEAR(topRight.x, static_cast<float>(c.w), 1e-2f);
  EXPECT_NEAR(topRight.y, 0.0f, 1e-2f);

  for (dl::Vec2 w : {dl::Vec2{0, 0}, dl::Vec2{-4.9f, 8.7f}, dl::Vec2{3.25f, -6.5f}}) {
    dl::Vec2 back = cam->screenToWorld(cam->worldToScreen(w));
    EXPECT_NEAR(back.x, w.x, 1e-4f);
    EXPECT_NEAR(back.y, w.y, 1e-4f);
  }
  // The tolerance is looser than for world points because errors are in pixels here, and one unit
  // covers 50 of them at 540 wide.
  for (dl::Vec2 px : {dl::Vec2{0, 0}, dl::Vec2{static_cast<float>(c.w), static_cast<float>(c.h)}, dl::Vec2{17, 333}}) {
    dl::Vec2 back = cam->worldToScreen(cam->screenToWorld(px));
    EXPECT_NEAR(back.x, px.x, 1e-2f);
    EXPECT_NEAR(back.y, px.y, 1e-2f);
  }
}

// The first two windows differ only in scale: both show 10.8 x 19.2 units, at 50 and 100 pixels
// per unit.
INSTANTIATE_TEST_SUITE_P(Windows, CameraTest,
                         ::testing::Values(CameraCase{540, 960, 10.8f, {0, 0}}, CameraCase{1080, 1920, 10.8f, {0, 0}},
                                           CameraCase{720, 1280, 12.0f, {1.5f, -2}},
                                           CameraCase{400, 1000, 9.0f, {-3, 4}}));

TEST(CameraMainTest, PrefersTheMainCameraTagAndFollowsShake) {
  dl::Engine engine;
  auto& s = engine.createScene("Cam");
  dl::Entity* a = s.createEntity("A");
  auto* ca = a->addComponent<dl::Camera2D>();
  dl::Entity* b = s.createEntity("B");
  b->setTag("MainCamera");
  auto* cb = b->addComponent<dl::Camera2D>();
  // B already exists with the tag but is not placed yet, so it must not be chosen.
  engine.place(*a);
  EXPECT_EQ(dl::Camera2D::main(), ca);
  engine.place(*b);
  EXPECT_EQ(dl::Camera2D::main(), cb);
  // Deactivating the tagged entity falls back to the untagged camera; disabling that component as
  // well leaves none, and main() returns null.
  b->setActive(false);
  EXPECT_EQ(dl::Camera2D::main(), ca);
  ca->setEnabled(false);
  EXPECT_EQ(dl::Camera2D::main(), nullptr);

  b->setActive(true);
  dl::Camera2D::setScreenSize(540, 960);
  dl::Vec2 before = cb->worldToScreen({1, 1});
  // Half a unit at 50 pixels per unit moves the point 25 pixels left and leaves y alone.
  cb->shakeOffset = {0.5f, 0};
  dl::Vec2 after = cb->worldToScreen({1, 1});
  EXPECT_NEAR(before.x - after.x, 0.5f * 540 / 10.8f, 1e-3f);  // the world moves against the shake
  EXPECT_FLOAT_EQ(before.y, after.y);
}

}  // namespace
