/*
 * Owns the SDL window and its renderer, and draws each frame into it or, without a window, into an
 * off-screen surface. init tries to open the window and falls back to headless when that fails;
 * attach hooks renderFrame into the engine's render stage. drawFrame is the shared path for window
 * frames, off-screen frames and screenshots, and writeTarget turns a finished picture into a PNG.
 * width_ and height_ hold the canvas size after letterboxing, and resize passes changes on to the
 * camera and the onResized listeners.
 */
#include "engine/render/RenderModule.h"

#include <cmath>
#include <cstdint>

#include "engine/data/TextFile.h"

#include "engine/render/ImageLibrary.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/render/WorldRenderer.h"

namespace dl {

namespace {

// A GPU the GL driver can use: a DRM render node, or NVIDIA's own device.
bool hasGpu() {
  // With an error code, a missing /dev/dri gives an empty iteration instead of an exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return std::filesystem::exists("/dev/nvidia0", ec);
}

}  // namespace

RenderModule::RenderModule() = default;

RenderModule::~RenderModule() {
  // The pass and the overlay go before the renderer they draw with. The texture cache is told
  // before SDL_DestroyRenderer, which frees the renderer's textures and would leave cached
  // pointers dangling.
  WorldRenderer::removePass();
  overlay_.shutdown();
  dropOffscreen();
  if (renderer_) {
    ownEngine().system<TextureCache>().dropRenderer(renderer_);
    SDL_DestroyRenderer(renderer_);
  }
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool RenderModule::init(const RenderSettings& s) {
  settings_ = s;
  width_ = std::max(1, s.width);
  height_ = std::max(1, s.height);
  bool ok = true;
  headless_ = true;
  if (!s.headless && !window_) {
    ok = openWindow(s);
    headless_ = !ok;
  }
  // Comes after openWindow, which may have replaced the requested size with the real canvas size.
  Camera2D::setScreenSize(width_, height_);
  WorldRenderer::installPass();
  overlay_.attach(window_);
  overlay_.installPass();
  initialised_ = true;
  return ok;
}

bool RenderModule::openWindow(const RenderSettings& s) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      log::error("Could not start SDL video ({}); running headless", SDL_GetError());
      return false;
    }
    // Set only when this module started SDL video, so the destructor does not shut down a
    // subsystem someone else began.
    ownsVideo_ = true;
  }
  // SDL reads this hint when a texture is created, so it has to be set before any are made; "1" is
  // linear filtering.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  Uint32 flags = SDL_WINDOW_RESIZABLE | (s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
  if (!window_) {
    log::error("Could not open the window ({}); running headless", SDL_GetError());
    return false;
  }
  // Without a GPU, GL is Mesa's software rasteriser: loading it and compiling its shaders costs a
  // quarter of a second before the first frame, and it draws no faster than SDL's own software
  // renderer, which starts at once. SDL_RENDER_DRIVER in the environment still picks any driver.
  const bool software = !hasGpu() && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (software) {
    // The window surface straight to X, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  // Also reached when the software renderer above could not be made. The last resort below is
  // software again, for machines where the accelerated one fails.
  if (!renderer_) {
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (s.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    log::error("Could not make a renderer for the window ({}); running headless", SDL_GetError());
    // A window without a renderer is not kept: the rest of the module takes a null window_ to mean
    // headless.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_RendererInfo info{};
  // The software renderer claims vsync but its window surface is copied to the screen at once.
  paceFrames_ = s.vsync && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (!(info.flags & SDL_RENDERER_PRESENTVSYNC) || (info.flags & SDL_RENDERER_SOFTWARE));
  if (paceFrames_) {
    SDL_DisplayMode mode{};
    // SDL reports a refresh rate of 0 when it does not know it; 60 stands in, which also keeps the
    // division below from dividing by zero.
    const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    framePeriod_ = SDL_GetPerformanceFrequency() / Uint64(hz);
    log::info("Renderer '{}' does not wait for the display: frames paced to {} Hz", info.name ? info.name : "?", hz);
  }
  int w = 0, h = 0;
  // The real output can differ from the requested size, as in desktop fullscreen. letterbox
  // narrows w in place, so width_ becomes the canvas width, not the window's.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
    letterbox(w, h);
    width_ = w;
    height_ = h;
  }
  return true;
}

void RenderModule::letterbox(int& w, int& h) {
  if (!renderer_) return;
  // Portrait layouts reach to 3:4; a wider window (a landscape screen) shows the whole 9:16 canvas
  // between dark bars. SDL scales and maps mouse and touch positions into the canvas.
  if (int64_t(w) * 4 > int64_t(h) * 3) {
    // For 1920x1080, 7680 > 3240, so the canvas is 1080 * 9 / 16 = 607.5, rounded to 608 wide. Its
    // height equals the output's, so one canvas unit stays one output pixel.
    const int canvasWidth = std::max(1, int(std::lround(h * 9.0 / 16.0)));
    SDL_RenderSetLogicalSize(renderer_, canvasWidth, h);
    w = canvasWidth;
  } else {
    // Undoes the bars of an earlier, wider size.
    fullWindow(renderer_);
  }
}

void RenderModule::fullWindow(SDL_Renderer* r) {
  // Clearing the logical size leaves its viewport and scale behind: reset those too.
  SDL_RenderSetLogicalSize(r, 0, 0);
  SDL_RenderSetViewport(r, nullptr);
  SDL_RenderSetScale(r, 1, 1);
}

void RenderModule::resize(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (window_) {
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_, &cw, &ch);
    // A resize event arrives with the window already at this size, so it does not set the size
    // again.
    if (cw != w || ch != h) SDL_SetWindowSize(window_, w, h);
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &cw, &ch) == 0 && cw > 0 && ch > 0) {
      w = cw;
      h = ch;
      letterbox(w, h);
    }
  }
  // Compared after letterboxing: going from 1920x1080 to 1800x1080 keeps the canvas at 608x1080,
  // so listeners are not called.
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  Camera2D::setScreenSize(w, h);
  onResized.invoke(w, h);
}

void RenderModule::setFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warn("Could not switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
    return;
  }
  // Applies the new size now, without waiting for the size event to be polled.
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  resize(w, h);
}

// ---------------------------------------------------------------- frames

void RenderModule::attach(Engine& engine) {
  // The stage's lambda captures this, so the module must outlive any run of that stage.
  engine_ = &engine;
  engine.addStage(Stage::Render, "render", [this](Engine&) { renderFrame(); });
}

void RenderModule::paceFrame() {
  // Presents without vsync would spin a core: wait out the display's frame, as vsync would.
  const Uint64 now = SDL_GetPerformanceCounter();
  const Uint64 due = lastPresent_ + framePeriod_;
  if (lastPresent_ != 0 && now < due) {
    // Rounds down to whole milliseconds: with 16.67 ms left it sleeps 16.
    const Uint32 ms = Uint32((due - now) * 1000 / SDL_GetPerformanceFrequency());
    if (ms > 0) SDL_Delay(ms);
  }
  // A frame near its time records due, not the actual time, so sleep errors do not add up: waking
  // at 17 ms for a due time of 16.67 still puts the next one at 33.33.
  const Uint64 after = SDL_GetPerformanceCounter();
  // Late frames start a new schedule rather than racing to catch up.
  lastPresent_ = (lastPresent_ != 0 && after < due + framePeriod_) ? due : after;
}

void RenderModule::renderFrame() {
  // Read before drawing, so a request first made by a render pass waits for the next frame.
  const bool shot = !pendingShot_.empty();
  if (!headless_ && renderer_) {
    drawFrame(renderer_);
    // Read back before presenting, since the back buffer's contents are undefined afterwards.
    if (shot) writeTarget(renderer_, nullptr, pendingShot_);
    SDL_RenderPresent(renderer_);
    if (paceFrames_) paceFrame();
  } else if (drawHeadless_ || shot) {
    if (ensureOffscreen()) {
      drawFrame(offRenderer_);
      if (shot) writeTarget(offRenderer_, offSurface_, pendingShot_);
    }
  }
  // Cleared even if writing failed, so a bad path is not retried every frame.
  if (shot) pendingShot_.clear();
}

void RenderModule::drawFrame(SDL_Renderer* r) {
  const Camera2D* cam = Camera2D::main();
  Color bg = cam ? cam->background : background_;
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawColor(r, toByte(bg.r), toByte(bg.g), toByte(bg.b), 255);
  // SDL clears the whole target regardless of the viewport, so letterbox bars get the background
  // colour too.
  SDL_RenderClear(r);
  // Zeros make the painter ask SDL for the output size; the off-screen surface was made at width_
  // x height_.
  painter_.begin(r, r == renderer_ ? 0 : width_, r == renderer_ ? 0 : height_);
  try {
    // A throwing pass ends the run, so later passes miss this frame; what was already batched is
    // still drawn by end().
    ownEngine().system<RenderPasses>().run(painter_);
  } catch (const std::exception& e) {
    log::error("A render pass failed: {}", e.what());
  } catch (...) {
    log::error("A render pass failed");
  }
  // Flushes the last batch, which must happen while the clip it was recorded under is still set.
  painter_.end();
  SDL_RenderSetClipRect(r, nullptr);
  ++framesDrawn_;
}

bool RenderModule::ensureOffscreen() {
  // A surface is kept only together with its renderer, so checking the surface is enough. After a
  // resize the sizes differ and both are rebuilt.
  if (offSurface_ && offSurface_->w == width_ && offSurface_->h == height_) return true;
  dropOffscreen();
  offSurface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (offSurface_) offRenderer_ = SDL_CreateSoftwareRenderer(offSurface_);
  if (!offSurface_ || !offRenderer_) {
    log::error("Could not make the off-screen target {}x{}: {}", width_, height_, SDL_GetError());
    dropOffscreen();
    return false;
  }
  return true;
}

void RenderModule::dropOffscreen() {
  // The renderer draws into the surface's pixels, so it is destroyed first.
  if (offRenderer_) {
    ownEngine().system<TextureCache>().dropRenderer(offRenderer_);
    SDL_DestroyRenderer(offRenderer_);
    offRenderer_ = nullptr;
  }
  if (offSurface_) {
    SDL_FreeSurface(offSurface_);
    offSurface_ = nullptr;
  }
}

bool RenderModule::textureSize(const Sprite& sprite, int& w, int& h) const {
  SDL_Texture* t = renderer_ ? sprite.texture(renderer_) : nullptr;
  return t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0;
}

// ---------------------------------------------------------------- screenshots

void RenderModule::requestScreenshot(const std::string& path) { pendingShot_ = path; }

bool RenderModule::saveScreenshot(const std::string& path) {
  if (!ensureOffscreen()) return false;
  // Drawn off-screen even when a window is open, so the picture has no bars and nothing is
  // presented.
  drawFrame(offRenderer_);
  return writeTarget(offRenderer_, offSurface_, path);
}

namespace {
// Returns the number of items, not bytes, as SDL expects; fewer than num would count as a write
// error.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t num) {
  static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * num);
  return num;
}
Sint64 memorySize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }
Sint64 memorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
  // Only "where are we" is answered: the PNG is written front to back.
  return offset == 0 && whence != RW_SEEK_SET ? memorySize(rw) : -1;
}
size_t readNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees only the handle; the string belongs to encodePng's caller.
int closeMemory(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
bool encodePng(SDL_Surface* shot, std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->write = appendToString;
  rw->size = memorySize;
  rw->seek = memorySeek;
  rw->read = readNothing;
  rw->close = closeMemory;
  const ImageLibrary* image = imageLibrary();
  if (!image) {
    // The close callback has not run here, so the handle is freed by hand. Below, the 1 makes
    // SavePNG_RW close it itself.
    SDL_FreeRW(rw);
    return false;
  }
  return image->SavePNG_RW(shot, rw, 1) == 0 && !out.empty();
}
}  // namespace

bool RenderModule::writeTarget(SDL_Renderer* r, SDL_Surface* surface, const std::string& path) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // The error is not checked here; a directory that could not be made shows up when the file is
  // written.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  SDL_Surface* shot = surface;
  if (surface) {
    // SDL queues draw commands, and the surface lacks them until they are flushed.
    SDL_RenderFlush(r);
  } else {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    // The whole window, bars included: reading goes through the viewport, which a letterbox narrows.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(r, &lw, &lh);
    if (lw > 0) fullWindow(r);
    shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const bool read = shot && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    // Puts the letterbox back, or later frames would be drawn across the whole window.
    if (lw > 0) SDL_RenderSetLogicalSize(r, lw, lh);
    if (!read) {
      log::error("Could not read the frame for the screenshot {}: {}", path, SDL_GetError());
      if (shot) SDL_FreeSurface(shot);
      return false;
    }
  }
  // Encoded in memory first, then written with every step checked: SDL_image does not report a
  // failed close, so a full disk would otherwise leave a truncated PNG taken for a whole one.
  std::string png;
  bool ok = encodePng(shot, png);
  std::string why;
  if (!ok) log::error("Could not encode the screenshot {}: {}", path, IMG_GetError());
  else if (!(ok = writeFileChecked(path, png, &why))) log::error("Could not write the screenshot {}: {}", path, why);
  else log::info("Screenshot written to {}", path);
  // A surface passed in stays the caller's; only the copy made here is freed.
  if (shot != surface) SDL_FreeSurface(shot);
  return ok;
}

// ---------------------------------------------------------------- events

bool RenderModule::handleEvent(const SDL_Event& e, Engine* engine) {
  if (e.type == SDL_QUIT) {
    if (engine) engine->requestQuit();
  } else if (e.type == SDL_WINDOWEVENT && window_ && e.window.windowID == SDL_GetWindowID(window_)) {
    // SIZE_CHANGED also covers size changes made by the program, which RESIZED does not.
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize(e.window.data1, e.window.data2);
    else if (e.window.event == SDL_WINDOWEVENT_CLOSE && engine) engine->requestQuit();
  }
  // The overlay sees every event, even those handled above; its true means taken, hence the
  // negation.
  return !overlay_.handleEvent(e);
}

void RenderModule::pumpEvents(const std::function<void(const SDL_Event&)>& sink) {
  Engine* engine = Engine::currentOrNull();
  RenderModule* rm = engine ? engine->module<RenderModule>() : nullptr;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // Caught per event, so a failing handler loses that event and the rest of the queue is still
    // processed.
    try {
      bool pass = true;
      if (rm) pass = rm->handleEvent(e, engine);
      else if (e.type == SDL_QUIT && engine) engine->requestQuit();
      if (!pass) continue;
      if (sink) sink(e);
      else if (rm && rm->eventSink) rm->eventSink(e);
    } catch (const std::exception& ex) {
      log::error("An event handler failed: {}", ex.what());
    } catch (...) {
      log::error("An event handler failed");
    }
  }
}

}  // namespace dl
