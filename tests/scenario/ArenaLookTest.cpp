// The arena as drawn, from a headless screenshot of the real round: the walls' glow falls off evenly
// inside the arena (once a slanted dark sliver cut through it along the left wall) and wraps round the
// top corners (once black notches sat there).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>

#include "tests/scenario/HeadlessRun.h"

namespace {
namespace fs = std::filesystem;

struct Shot {
  SDL_Surface* s = nullptr;
  explicit Shot(const fs::path& png) {
    if (SDL_Surface* raw = IMG_Load(png.string().c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Shot() { if (s) SDL_FreeSurface(s); }
  uint32_t rgb(int x, int y) const { return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff; }
  int brightness(int x, int y) const { uint32_t c = rgb(x, y); return int((c >> 16) & 0xff) + int((c >> 8) & 0xff) + int(c & 0xff); }
};

TEST(ArenaLook, WallGlowFallsOffEvenlyAndWrapsTheCorners) {
  fs::path png = fs::temp_directory_path() / ("dashline-arena-look-" + std::to_string(::getpid()) + ".png");
  dl::app::Options o;
  o.scene = "Round";
  o.frames = 3;
  o.seed = 4;  // every run of this suite leaves the shared random generator the same
  o.hasSeed = true;
  o.screenshotFile = png.string();
  dl::test::runHeadless("arena-look", o);
  Shot shot(png);
  fs::remove(png);
  ASSERT_NE(shot.s, nullptr);
  const int w = shot.s->w, h = shot.s->h;
  constexpr uint32_t kWall = 0x27e0ff;
  // The left wall: the first wall-coloured pixel of the middle row; the top wall: of the middle column.
  int wallX = -1, topY = -1;
  for (int x = 0; x < w / 2 && wallX < 0; ++x) if (shot.rgb(x, h / 2) == kWall) wallX = x;
  for (int y = 0; y < h / 2 && topY < 0; ++y) if (shot.rgb(w / 2, y) == kWall) topY = y;
  ASSERT_GE(wallX, 0);
  ASSERT_GE(topY, 0);
  while (shot.rgb(wallX + 1, h / 2) == kWall) ++wallX;  // the inner edge of the line
  // Inside, along the wall's whole height, the glow only ever dims as it leaves the wall.
  int checkedRows = 0;
  for (int y = topY + 40; y < h - 140; y += 7) {
    bool spike = false;  // rows crossing a spike strip are drawn over by it
    for (int x = wallX; x < wallX + 24; ++x) spike = spike || ((shot.rgb(x, y) >> 16) & 0xff) > 0xa0;
    if (spike) continue;
    ++checkedRows;
    for (int x = wallX + 1; x < wallX + 20; ++x)
      ASSERT_GE(shot.brightness(x, y) + 6, shot.brightness(x + 1, y)) << "a dark gap in the glow at (" << x << ", " << y << ")";
  }
  EXPECT_GT(checkedRows, 40);
  // Outside the top corners the glow is there, as along the walls beside them.
  const int besideWall = shot.brightness(wallX - 8, topY + 60);
  const int corner = shot.brightness(wallX - 6, topY - 6);
  EXPECT_GT(corner, shot.brightness(w / 2, 2) + 20) << "the corner outside the arena is unlit";
  EXPECT_GT(besideWall, 0);
}

}  // namespace
