#pragma once
// The systems of one run. Each engine holds one of each, in the slot its class names
// (`static constexpr SystemSlot kSystemSlot = SystemSlot::Assets;`), reached with
// `engine.system<AssetDatabase>()`. Slots are listed in creation order; the engine tears them down in
// the reverse order (see Engine.h), whatever order they were first asked for in.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace dl {

enum class SystemSlot : uint8_t {
  Clock,          // the wall clock (a settable one in tests)
  Random,         // the run's seeded random numbers
  Preferences,    // the saved-game store
  Localization,   // language tables (saves the chosen language in the preferences)
  TextResources,  // text files of the content
  Assets,         // every data asset of the content
  Scenes,         // templates and scenes read from the content (the engine's scene source)
  Tweens,
  Audio,          // the audio device and its clips
  Textures,       // textures per renderer
  Fonts,
  RenderPasses,   // the draw passes of a frame
  WorldRenderers, // enabled world renderers
  Cameras,        // enabled cameras and the screen they draw to
  Particles,      // seeds of particle emitters without their own
  Ui,             // canvases, hit testing, the pointer and keyboard of the user interface
  HitTesting,     // the user interface as input sees it
  Overlay,        // text drawn over everything (debug, notices)
  Ads,            // the rewarded-ads client (answers on the engine's own routines)
  Game,           // the game's own systems from here on, after the engine's
  Game1,
  Game2,
  Game3,
  Game4,
  Game5,
  Game6,
  Game7,
};
inline constexpr int kSystemSlotCount = static_cast<int>(SystemSlot::Game7) + 1;

namespace detail {
struct SystemBox {
  virtual ~SystemBox() = default;
  const std::type_info* type = nullptr;
};
template <typename T> struct SystemBoxOf final : SystemBox {
  template <typename... A> explicit SystemBoxOf(A&&... args) : value(std::forward<A>(args)...) { type = &typeid(T); }
  T value;
};
}  // namespace detail

}  // namespace dl
