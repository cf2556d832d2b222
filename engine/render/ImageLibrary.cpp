/*
 * Opens SDL_image and binds the listed functions by name inside the initialiser of a static, so it
 * happens once. The outcome is kept for the whole run: after a failure later calls return nullptr
 * without trying again.
 */
#include "engine/render/ImageLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace dl {

const ImageLibrary* imageLibrary() {
  static const ImageLibrary* loaded = []() -> const ImageLibrary* {
    static SharedLibrary so("libSDL2_image-2.0.so.0");
    static ImageLibrary lib;
    bool ok = so.loaded();
// Binding stops at the first function that fails.
#define DL_IMAGE_BIND(name) ok = ok && so.bind(lib.name, "IMG_" #name);
    DL_IMAGE_FUNCTIONS(DL_IMAGE_BIND)
#undef DL_IMAGE_BIND
    if (!ok) {
      log::warn("SDL_image cannot be loaded ({}): no image is read or written", so.error());
      return nullptr;
    }
    // Missing PNG support only logs a warning; the library is still returned.
    if ((lib.Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) log::warn("SDL_image cannot read PNG files: {}", IMG_GetError());
    return &lib;
  }();
  return loaded;
}

}  // namespace dl
