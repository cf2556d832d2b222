#pragma once
// SDL_mixer, opened the first time a real audio device is: a headless run (the null device) never loads
// it nor the codecs and sound servers it links.
#include <SDL2/SDL_mixer.h>

namespace dl {

#define DL_MIXER_FUNCTIONS(X) \
  X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(ReserveChannels) X(QuerySpec) \
  X(LoadWAV) X(LoadWAV_RW) X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Playing) X(Volume)

struct MixerLibrary {
#define DL_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
  DL_MIXER_FUNCTIONS(DL_MIXER_FIELD)
#undef DL_MIXER_FIELD
};

// The mixer's functions, loaded on the first call; nullptr, with the reason logged once, when the
// library cannot be loaded (the caller then uses the null audio device).
const MixerLibrary* mixerLibrary();

}  // namespace dl
