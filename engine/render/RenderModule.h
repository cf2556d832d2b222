#pragma once
// The render module: the window (none headless), its renderer and the frame. Each rendered frame is
// cleared to the main camera's background, drawn by the render passes (world 0, UI 1000, overlays
// 2000) and presented.
//
// Headless there is no window; frames are skipped unless drawing is asked for (setDrawHeadless, or a
// screenshot request), and then they are drawn by SDL's software renderer onto an off-screen surface of
// the configured size, so headless screenshots show the same picture as the window.
//
// Events: the render module never polls. The app calls RenderModule::pumpEvents once a frame before
// Engine::runFrame; it handles window events (resize, close -> requestQuit), lets the debug overlay see
// them (F1), and hands every event on to the sink (the input module).
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/Engine.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/SdlPainter.h"

namespace dl {

class Sprite;

struct RenderSettings {
  int width = 540;   // portrait
  int height = 960;
  bool fullscreen = false;
  bool headless = false;
  bool vsync = true;
  std::string title;  // the game's (the project file's "title")
};

class RenderModule : public EngineModule {
 public:
  static constexpr Color kDefaultBackground = Color::rgb(0x0b0e1a);

  RenderModule();
  ~RenderModule() override;

  // Opens the window and renderer (or prepares the headless target) and installs the world and
  // overlay passes. A window that cannot be opened is logged, and the module carries on headless:
  // then it returns false.
  bool init(const RenderSettings& settings);

  // Adds the render stage: draws and presents the frame (headless: only when asked to draw).
  void attach(Engine& engine) override;
  void renderFrame();
  // The engine it was added to (the current one before that).
  Engine& ownEngine() const { return engine_ ? *engine_ : Engine::current(); }

  // --- target
  bool headless() const { return headless_; }
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }  // the window's; nullptr headless
  // A new size: the window's (resize events call it), or the headless target's.
  void resize(int w, int h);
  void setFullscreen(bool on);
  CallbackList<int, int> onResized;  // (width, height) in pixels

  // The pixel size of a sprite's texture on this module's window renderer; false without one.
  bool textureSize(const Sprite& sprite, int& w, int& h) const;

  // --- drawing headless
  void setDrawHeadless(bool on) { drawHeadless_ = on; }
  bool drawHeadless() const { return drawHeadless_; }
  void setBackground(Color c) { background_ = c; }  // used when there is no camera
  int64_t framesDrawn() const { return framesDrawn_; }
  const SdlPainter& painter() const { return painter_; }

  // --- screenshots (PNG)
  // The next rendered frame is written to `path`; a later request replaces an earlier one.
  void requestScreenshot(const std::string& path);
  bool screenshotPending() const { return !pendingShot_.empty(); }
  // Draws the current state off-screen now and writes it; false (logged) when it cannot be written.
  bool saveScreenshot(const std::string& path);

  // --- events
  std::function<void(const SDL_Event&)> eventSink;
  // Polls every pending SDL event: window events are handled here, F1 goes to the debug overlay, and
  // each event (but those the overlay took) is passed to `sink`, or to the current engine's render
  // module's eventSink when `sink` is empty.
  static void pumpEvents(const std::function<void(const SDL_Event&)>& sink = {});
  // Handles one event as pumpEvents does; false when the overlay took it.
  bool handleEvent(const SDL_Event& e, Engine* engine);

  DebugOverlay& debugOverlay() { return overlay_; }

 private:
  Engine* engine_ = nullptr;
  bool openWindow(const RenderSettings& s);
  // Fits a window of w x h output pixels: w becomes the canvas width drawn into (narrower than the
  // window when it is letterboxed).
  void letterbox(int& w, int& h);
  static void fullWindow(SDL_Renderer* r);
  bool ensureOffscreen();
  void dropOffscreen();
  void drawFrame(SDL_Renderer* r);
  void paceFrame();
  bool writeTarget(SDL_Renderer* r, SDL_Surface* surface, const std::string& path);

  RenderSettings settings_;
  bool headless_ = true;
  bool initialised_ = false;
  bool ownsVideo_ = false;
  bool drawHeadless_ = false;
  int width_ = 540, height_ = 960;
  Color background_ = kDefaultBackground;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* offSurface_ = nullptr;
  SDL_Renderer* offRenderer_ = nullptr;
  SdlPainter painter_;
  DebugOverlay overlay_;
  std::string pendingShot_;
  int64_t framesDrawn_ = 0;
  bool paceFrames_ = false;  // vsync asked for, the renderer has none
  uint64_t framePeriod_ = 0, lastPresent_ = 0;  // performance-counter ticks
};

}  // namespace dl
