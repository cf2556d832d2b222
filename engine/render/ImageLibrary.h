#pragma once
// SDL_image, opened the first time a run reads an image file or writes a screenshot: most runs do
// neither, and it links the codecs of every image format.
#include <SDL_image.h>

namespace dl {

#define DL_IMAGE_FUNCTIONS(X) X(Init) X(Load) X(SavePNG_RW)

struct ImageLibrary {
#define DL_IMAGE_FIELD(name) decltype(&::IMG_##name) name = nullptr;
  DL_IMAGE_FUNCTIONS(DL_IMAGE_FIELD)
#undef DL_IMAGE_FIELD
};

// The image functions, loaded (and PNG support started) on the first call; nullptr, with the reason
// logged once, when the library cannot be loaded.
const ImageLibrary* imageLibrary();

}  // namespace dl
