#pragma once
// Process-wide platform services the app opens at start: the saved-game store, the localization
// tables and the text resources. Tests may replace them with their own instances.
#include "engine/platform/Localization.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/TextResources.h"

namespace dl {

PreferencesStore& preferences();      // in memory until the app opens the file
void setPreferences(PreferencesStore* store);  // nullptr restores the built-in one
Localization& localization();
void setLocalization(Localization* loc);
TextResources& textResources();

}  // namespace dl
