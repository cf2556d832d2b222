#include "engine/platform/Services.h"

namespace dl {
namespace {
PreferencesStore& builtInPrefs() {
  static PreferencesStore s;
  return s;
}
PreferencesStore* g_prefs = nullptr;
Localization* g_loc = nullptr;
}  // namespace

PreferencesStore& preferences() {
  if (g_prefs) return *g_prefs;
  PreferencesStore& s = builtInPrefs();
  if (s.mode() == PreferencesStore::Mode::Closed) s.openInMemory();
  return s;
}
void setPreferences(PreferencesStore* store) { g_prefs = store; }

Localization& localization() {
  static Localization builtIn(nullptr);
  return g_loc ? *g_loc : builtIn;
}
void setLocalization(Localization* loc) { g_loc = loc; }

TextResources& textResources() {
  static TextResources t;
  return t;
}

}  // namespace dl
