/*
 * Binds the SDL_mixer functions on the first call and returns that same result to later callers,
 * so a failed load is not retried.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace dl {

const MixerLibrary* mixerLibrary() {
  static const MixerLibrary* loaded = []() -> const MixerLibrary* {
    static SharedLibrary so("libSDL2_mixer-2.0.so.0");
    static MixerLibrary lib;
    bool ok = so.loaded();
// One missing function rejects the whole table.
#define DL_MIXER_BIND(name) ok = ok && so.bind(lib.name, "Mix_" #name);
    DL_MIXER_FUNCTIONS(DL_MIXER_BIND)
#undef DL_MIXER_BIND
    if (ok) return &lib;
    log::warn("Audio: SDL_mixer cannot be loaded ({})", so.error());
    return nullptr;
  }();
  return loaded;
}

}  // namespace dl
