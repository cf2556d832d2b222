// The render module headless and in a (dummy-driver) window: screenshots of the right size showing what
// was drawn, frames skipped headless unless asked for, resize events, and the F1 debug overlay.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

namespace fs = std::filesystem;

struct Pixels {
  SDL_Surface* s = nullptr;
  explicit Pixels(const fs::path& png) {
    if (SDL_Surface* raw = IMG_Load(png.string().c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Pixels() { if (s) SDL_FreeSurface(s); }
  uint32_t rgb(int x, int y) const { return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff; }
  int channel(int x, int y, int shift) const { return (rgb(x, y) >> shift) & 0xff; }
};

class RenderModuleTest : public ::testing::TestWithParam<bool> {  // true: headless
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    dir = fs::temp_directory_path() / ("dl_render_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  dl::RenderModule& start(dl::Engine& engine, int w, int h) {
    auto& rm = engine.addModule<dl::RenderModule>();
    dl::RenderSettings s;
    s.width = w;
    s.height = h;
    s.headless = GetParam();
    s.vsync = false;
    EXPECT_TRUE(rm.init(s));
    return rm;
  }
  void disc(dl::Engine& engine, dl::Vec2 at, float radius, dl::Color c) {
    dl::Entity* e = engine.createScene("Shot").createEntity("Disc");
    e->setPosition({at.x, at.y, 0});
    auto* s = e->addComponent<dl::ShapeRenderer>();
    s->radius = radius;
    s->fillColor = c;
    s->glowSpread = 0.3f;
    engine.place(*e);
  }
  fs::path dir;
};

TEST_P(RenderModuleTest, ScreenshotShowsTheFrameAtTheWindowSize) {
  dl::Engine engine;
  auto& rm = start(engine, 360, 640);
  EXPECT_EQ(rm.headless(), GetParam());
  disc(engine, {2, 3}, 1, dl::Color::rgb(0xff2d95));
  fs::path png = dir / "shots" / "frame.png";
  rm.requestScreenshot(png.string());
  engine.runFrame(1 / 60.f);
  EXPECT_FALSE(rm.screenshotPending());
  ASSERT_TRUE(fs::exists(png));
  Pixels px(png);
  ASSERT_NE(px.s, nullptr);
  EXPECT_EQ(px.s->w, 360);
  EXPECT_EQ(px.s->h, 640);
  // 360 px show 10.8 units: the disc's centre (2, 3) sits at (246.7, 220).
  EXPECT_EQ(px.rgb(247, 220), 0xff2d95u);
  EXPECT_EQ(px.rgb(5, 5), 0x0b0e1au);  // the background
  // Just outside the disc the glow lifts the background.
  int r = px.channel(247 + 36, 220, 16);
  EXPECT_GT(r, 0x0b + 8);
  EXPECT_LT(r, 0xff);
}

TEST_P(RenderModuleTest, ResizeChangesTheTargetAndTheCamera) {
  dl::Engine engine;
  auto& rm = start(engine, 540, 960);
  int heard = 0;
  auto sub = rm.onResized.add([&](int w, int h) { heard = w * 10000 + h; });
  SDL_Event e{};
  if (GetParam()) {
    rm.resize(720, 1280);
  } else {
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(rm.window());
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 720;
    e.window.data2 = 1280;
    SDL_SetWindowSize(rm.window(), 720, 1280);
    rm.handleEvent(e, &engine);
  }
  EXPECT_EQ(rm.width(), 720);
  EXPECT_EQ(rm.height(), 1280);
  EXPECT_EQ(heard, 720 * 10000 + 1280);
  EXPECT_EQ(dl::Camera2D::screenWidth(), 720);
  fs::path png = dir / "big.png";
  EXPECT_TRUE(rm.saveScreenshot(png.string()));
  Pixels px(png);
  ASSERT_NE(px.s, nullptr);
  EXPECT_EQ(px.s->w, 720);
}

// A straight glowing line fades evenly on both sides along its whole length, whichever way it runs
// (the software renderer once dropped one triangle of a band and drew its neighbour twice).
TEST(RenderModuleHeadless, AGlowingLineFadesEvenlyOnBothSides) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  for (bool downwards : {true, false}) {
    SCOPED_TRACE(downwards ? "drawn downwards" : "drawn upwards");
    dl::Engine engine;
    auto& rm = engine.addModule<dl::RenderModule>();
    dl::RenderSettings s;
    s.headless = true;
    ASSERT_TRUE(rm.init(s));
    dl::Entity* e = engine.createScene("Line").createEntity("Wall");
    auto* line = e->addComponent<dl::LineRenderer>();
    line->points = downwards ? std::vector<dl::Vec2>{{-2, 8}, {-2, -8}} : std::vector<dl::Vec2>{{-2, -8}, {-2, 8}};
    line->width = 0.1f;
    line->glowSpread = 0.4f;
    line->tint = dl::Color::rgb(0x27e0ff);
    engine.place(*e);
    fs::path png = fs::temp_directory_path() / ("dl_glow_line_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(rm.saveScreenshot(png.string()));
    Pixels px(png);
    ASSERT_NE(px.s, nullptr);
    const int centre = 170;  // x = -2 on the 540-pixel, 10.8-unit screen
    for (int y = 100; y < 860; y += 20)
      for (int d = 3; d < 22; ++d) {
        int in = px.channel(centre + d, y, 8), further = px.channel(centre + d + 1, y, 8);
        int out = px.channel(centre - d, y, 8), furtherOut = px.channel(centre - d - 1, y, 8);
        ASSERT_GE(in + 4, further) << "a dark gap right of the line at (" << centre + d << ", " << y << ")";
        ASSERT_GE(out + 4, furtherOut) << "a dark gap left of the line at (" << centre - d << ", " << y << ")";
      }
    std::error_code ec;
    fs::remove(png, ec);
  }
}

// A landscape window shows the whole portrait canvas, centred between bars: the game draws into a
// 9:16 canvas as tall as the window, and the window's shot has the bars left and right of it.
TEST(RenderModuleWindow, ALandscapeWindowLetterboxesThePortraitCanvas) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  dl::Engine engine;
  auto& rm = engine.addModule<dl::RenderModule>();
  dl::RenderSettings s;
  s.width = 1280;
  s.height = 720;
  s.headless = false;
  s.vsync = false;
  ASSERT_TRUE(rm.init(s));
  EXPECT_EQ(rm.width(), 405);  // 720 x 9 / 16
  EXPECT_EQ(rm.height(), 720);
  EXPECT_EQ(dl::Camera2D::screenWidth(), 405);
  dl::Entity* e = engine.createScene("Shot").createEntity("Wide");
  auto* bar = e->addComponent<dl::ShapeRenderer>();
  bar->shape = dl::ShapeKind::Rect;
  bar->size = {10.8f, 1};  // the canvas's whole visible width
  bar->fillColor = dl::Color::rgb(0xff2d95);
  engine.place(*e);
  fs::path png = fs::temp_directory_path() / ("dl_letterbox_" + std::to_string(::getpid()) + ".png");
  rm.requestScreenshot(png.string());
  engine.runFrame(1 / 60.f);
  Pixels px(png);
  ASSERT_NE(px.s, nullptr);
  EXPECT_EQ(px.s->w, 1280);
  EXPECT_EQ(px.rgb(640, 360), 0xff2d95u);          // the canvas, centred
  EXPECT_EQ(px.rgb(640 - 195, 360), 0xff2d95u);    // reaches its own left edge...
  EXPECT_NE(px.rgb(640 - 215, 360), 0xff2d95u);    // ...and not into the bar
  EXPECT_NE(px.rgb(100, 360), 0xff2d95u);
  EXPECT_NE(px.rgb(1180, 360), 0xff2d95u);

  // A portrait window again: the whole window is the canvas.
  rm.resize(540, 960);
  EXPECT_EQ(rm.width(), 540);
  std::error_code ec;
  fs::remove(png, ec);
}

TEST_P(RenderModuleTest, QuitAndCloseAskTheEngineToStop) {
  dl::Engine engine;
  auto& rm = start(engine, 200, 400);
  SDL_Event e{};
  e.type = SDL_QUIT;
  EXPECT_TRUE(rm.handleEvent(e, &engine));
  EXPECT_TRUE(engine.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Targets, RenderModuleTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "Window"; });

TEST(RenderModuleHeadless, SkipsFramesUnlessAskedAndDrawsTheOverlayOnF1) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  dl::Engine engine;
  auto& rm = engine.addModule<dl::RenderModule>();
  dl::RenderSettings s;
  s.headless = true;
  ASSERT_TRUE(rm.init(s));
  engine.runFrame(1 / 60.f);
  EXPECT_EQ(rm.framesDrawn(), 0);
  rm.setDrawHeadless(true);
  engine.runFrame(1 / 60.f);
  EXPECT_EQ(rm.framesDrawn(), 1);
  EXPECT_EQ(rm.debugOverlay().framesDrawn(), 0);

  SDL_Event f1{};
  f1.type = SDL_KEYDOWN;
  f1.key.keysym.sym = SDLK_F1;
  EXPECT_FALSE(rm.handleEvent(f1, &engine));  // the overlay took it
  EXPECT_TRUE(rm.debugOverlay().visible());
  fs::path png = fs::temp_directory_path() / ("dl_overlay_" + std::to_string(::getpid()) + ".png");
  rm.requestScreenshot(png.string());
  engine.runFrame(1 / 60.f);
  EXPECT_EQ(rm.debugOverlay().framesDrawn(), 1);
  Pixels px(png);
  ASSERT_NE(px.s, nullptr);
  EXPECT_NE(px.rgb(40, 40), 0x0b0e1au);  // the "Debug" window covers the top left
  std::error_code ec;
  fs::remove(png, ec);
}

}  // namespace

namespace {

// Sprites: a PNG under content/sprites/ when there is one, the sprite's shapes when it is missing.
TEST(SpriteImages, DrawsThePngAndFallsBackToShapes) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  fs::path root = fs::temp_directory_path() / ("dl_sprite_test_" + std::to_string(::getpid()));
  fs::create_directories(root / "sprites");
  SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(img, nullptr, SDL_MapRGB(img->format, 0x20, 0xff, 0x40));
  ASSERT_EQ(IMG_SavePNG(img, (root / "sprites" / "green.png").string().c_str()), 0);
  SDL_FreeSurface(img);
  dl::Engine engine;
  auto& loader = engine.system<dl::SceneLoader>();
  loader.setContentRoot(root);

  dl::Sprite png, missing;
  png.file = "green.png";
  missing.file = "nowhere.png";
  dl::ShapeDesc dot;
  dot.radius = 0.5f;
  dot.fillColor = dl::Color::rgb(0xff2d95);
  missing.shapes.push_back(dot);

  auto& rm = engine.addModule<dl::RenderModule>();
  dl::RenderSettings s;
  s.headless = true;
  ASSERT_TRUE(rm.init(s));
  auto& scene = engine.createScene("Sprites");
  for (auto [sprite, x] : {std::pair{&png, -2.0f}, std::pair{&missing, 2.0f}}) {
    dl::Entity* e = scene.createEntity("S");
    e->setPosition({x, 0, 0});
    auto* r = e->addComponent<dl::SpriteRenderer>();
    r->sprite = sprite;
    r->size = {2, 2};
    engine.place(*e);
  }
  fs::path shot = root / "sprites.png";
  int warningsBefore = dl::log::tally().warnings;
  EXPECT_TRUE(rm.saveScreenshot(shot.string()));
  EXPECT_TRUE(rm.saveScreenshot(shot.string()));
  EXPECT_EQ(dl::log::tally().warnings - warningsBefore, 1);  // the missing file, reported once
  Pixels px(shot);
  ASSERT_NE(px.s, nullptr);
  EXPECT_EQ(px.rgb(170, 480), 0x20ff40u);  // (-2, 0): the picture, stretched to 2 x 2 units
  EXPECT_EQ(px.rgb(370, 480), 0xff2d95u);  // (2, 0): the shape drawing

  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
