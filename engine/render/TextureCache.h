#pragma once
// Textures belong to one SDL_Renderer. The cache keeps one texture per renderer and key, made on first
// use, and frees a renderer's textures before that renderer goes away (the render module calls
// dropRenderer). A key whose texture could not be made is remembered, so a missing file is reported once.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Systems.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace dl {

class TextureCache {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Textures;
  using Make = std::function<SDL_Texture*(SDL_Renderer*)>;

  SDL_Texture* get(SDL_Renderer* r, const std::string& key, const Make& make);
  // A PNG (or any format SDL_image reads) at `path`; nullptr, logged once, when it cannot be read.
  SDL_Texture* image(SDL_Renderer* r, const std::string& path);
  void dropRenderer(SDL_Renderer* r);
  size_t size() const { return textures_.size(); }
  // Bumped whenever textures are freed: holders of a texture pointer check it before reusing theirs.
  uint64_t generation() const { return generation_; }

 private:
  std::map<std::pair<SDL_Renderer*, std::string>, SDL_Texture*> textures_;
  uint64_t generation_ = 1;
};

}  // namespace dl
