/*
 * Looks up textures by renderer and key, calling the maker on a miss and owning the result until
 * dropRenderer() destroys it. image() is get() with a maker that loads a file.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/ImageLibrary.h"

namespace dl {

SDL_Texture* TextureCache::get(SDL_Renderer* r, const std::string& key, const Make& make) {
  if (!r) return nullptr;
  auto k = std::make_pair(r, key);
  auto it = textures_.find(k);
  if (it != textures_.end()) return it->second;
  SDL_Texture* t = make ? make(r) : nullptr;
  // Null is stored as well, so a failed key is not tried again until its renderer is dropped.
  textures_[k] = t;
  return t;
}

SDL_Texture* TextureCache::image(SDL_Renderer* r, const std::string& path) {
  return get(r, "file:" + path, [&path](SDL_Renderer* rr) -> SDL_Texture* {
    const ImageLibrary* image = imageLibrary();
    SDL_Surface* s = image ? image->Load(path.c_str()) : nullptr;
    if (!s) {
      log::warn("Could not load image {}: {}", path, IMG_GetError());
      return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(rr, s);
    // The texture holds its own copy of the pixels, so the surface can go whether or not creation
    // succeeded.
    SDL_FreeSurface(s);
    if (!t) log::warn("Could not make a texture of {}: {}", path, SDL_GetError());
    else SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
  });
}

void TextureCache::dropRenderer(SDL_Renderer* r) {
  ++generation_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->first.first == r) {
      if (it->second) SDL_DestroyTexture(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace dl
