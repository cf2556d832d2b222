#pragma once
// The developer overlay: a Dear ImGui "Debug" window over the frame, shown and hidden with F1. Other
// layers add their widgets as panels (each a function called inside the window). ImGui starts on the
// first frame the overlay is shown, so runs that never open it pay nothing.
#include <functional>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct ImGuiContext;

namespace dl {

class Painter;

class DebugOverlay {
 public:
  static constexpr int kPassOrder = 2000;

  DebugOverlay() = default;
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  // The window whose mouse and keys ImGui reads; nullptr headless.
  void attach(SDL_Window* window);
  void toggle() { visible_ = !visible_; }
  void setVisible(bool on) { visible_ = on; }
  bool visible() const { return visible_; }

  // F1 toggles. True when the overlay took the event (it is shown and ImGui wants the mouse or keys),
  // so the game should not see it.
  bool handleEvent(const SDL_Event& e);

  int addPanel(std::function<void()> panel);
  void removePanel(int id);
  size_t panelCount() const { return panels_.size(); }

  // Draws the overlay (when shown) onto the painter's target; the overlay pass calls it.
  void draw(Painter& p);
  void installPass();
  void removePass();
  // Ends ImGui (before the window it reads goes away); the destructor calls it too.
  void shutdown();
  int framesDrawn() const { return framesDrawn_; }

 private:
  void start();

  SDL_Window* window_ = nullptr;
  ImGuiContext* ctx_ = nullptr;
  bool platform_ = false;  // the SDL2 platform backend is running
  bool visible_ = false;
  int passId_ = 0;
  int nextPanel_ = 0;
  int framesDrawn_ = 0;
  std::vector<std::pair<int, std::function<void()>>> panels_;
};

}  // namespace dl
