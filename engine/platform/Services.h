#pragma once
// The platform services of an engine's run, made at first use: the saved-game store (in memory until
// the app opens its file), the localization tables (saving the chosen language in that store) and the
// text resources. Tests that need another store or table emplace their own first
// (engine.emplaceSystem<Localization>(&store)).
#include "engine/platform/Localization.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/TextResources.h"

namespace dl {

class Engine;

PreferencesStore& preferences(Engine& engine);
Localization& localization(Engine& engine);
TextResources& textResources(Engine& engine);

}  // namespace dl
