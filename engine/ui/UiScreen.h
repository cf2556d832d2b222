#pragma once
// The size of the window the current engine's UI is laid out for, in pixels (kept by its UiSystem). The
// render module (or the app) keeps it up to date; canvases also take the painter's size at draw time.
// Headless runs and tests set it directly.
namespace dl {

class UiScreen {
 public:
  static void setSize(int w, int h);
  static int width();
  static int height();
};

}  // namespace dl
