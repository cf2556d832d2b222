/*
 * Keeps formatted texts right while the language changes, and switches the language by list index.
 * The fillers work behind a LocalizedLabel: it writes its plain text first, then fires
 * onTextChanged, and the subscriber here writes the formatted text over it. Both sides share one
 * label, so that order matters. The callbacks hold a weak handle and do nothing once their
 * component is gone. Parts left unassigned are looked up on the same entity.
 */
#include "game/Localization/LocalizedFormatters.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "game/HelperScripts/EventSystem/DesignEvents.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

// ---------------------------------------------------------------- LanguageButton

void LanguageButton::onCreate() {
  const auto& langs = localization(Engine::current()).languages();
  // The count is cached here and used for wrapping. If no entry matches the current language, the
  // selection stays at 0.
  nmbrOfLanguages = static_cast<int>(langs.size());
  currentSelected = 0;
  for (int i = 0; i < nmbrOfLanguages; ++i)
    if (langs[static_cast<size_t>(i)].code == localization(Engine::current()).currentLanguage()) currentSelected = i;
}

void LanguageButton::StepToPrevLanguage() {
  if (nmbrOfLanguages <= 0) return;
  currentSelected += 1;
  if (currentSelected >= nmbrOfLanguages) {
    currentSelected = 0;
    sendDesignEvent("SETTINGS:LANGUAGE_CHANGED", 0);
  }
  select();
}

void LanguageButton::StepToNextLanguage() {
  if (nmbrOfLanguages <= 0) return;
  currentSelected -= 1;
  if (currentSelected < 0) {
    currentSelected = nmbrOfLanguages - 1;
    sendDesignEvent("SETTINGS:LANGUAGE_CHANGED", static_cast<float>(currentSelected));
  }
  select();
}

void LanguageButton::select() {
  const auto& langs = localization(Engine::current()).languages();
  // The index came from the count cached at creation, so it is checked against the list as it is
  // now before being used.
  if (currentSelected < 0 || currentSelected >= static_cast<int>(langs.size())) return;
  localization(Engine::current()).setLanguage(langs[static_cast<size_t>(currentSelected)].code);
}

// ---------------------------------------------------------------- LocalizedFormattedTextFiller

void LocalizedFormattedTextFiller::findParts() {
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
  if (!localizer.get()) localizer.reset(getComponent<LocalizedLabel>());
}

void LocalizedFormattedTextFiller::onCreate() {
  findParts();
  if (auto* loc = localizer.get()) {
    Handle<LocalizedFormattedTextFiller> self(this);
    sub_ = loc->onTextChanged.add([self] {
      // Until arguments have been given, the label keeps the plain text the localizer wrote.
      if (auto* s = self.get(); s && s->hasArguments_) s->apply();
    });
  }
  // Arguments given before this was created (by a parent's start) survive the label's first text.
  if (hasArguments_) apply();
}

// Stores the arguments before applying them, so a later language change can format the new text
// with the same list. An empty list also counts as given, since hasArguments_ is raised here
// whatever the size.
void LocalizedFormattedTextFiller::FormatText(const std::vector<std::string>& args) {
  arguments = args;
  hasArguments_ = true;
  apply();
}

// The pointer form of any_cast gives null unless the stored type matches exactly, so the cases are
// tried in turn and any other type, such as a double or a const char*, is ignored. An int 7
// becomes the one-item list {"7"}, a float 2.5 becomes {"2.5"}.
void LocalizedFormattedTextFiller::FormatTextObject(std::any obj) {
  if (!obj.has_value()) return;
  if (auto* v = std::any_cast<std::vector<std::string>>(&obj)) FormatText(*v);
  else if (auto* s = std::any_cast<std::string>(&obj)) FormatText({*s});
  else if (auto* i = std::any_cast<int>(&obj)) FormatText({std::to_string(*i)});
  else if (auto* f = std::any_cast<float>(&obj)) FormatText({fmt::format("{}", *f)});
}

void LocalizedFormattedTextFiller::apply() {
  // FormatText can arrive before onCreate has run, so the parts are looked up here as well.
  findParts();
  Label* l = textMesh.get();
  LocalizedLabel* loc = localizer.get();
  if (!l || !loc) {
    log::warn("LocalizedFormattedTextFiller on '{}': needs a Label and a LocalizedLabel", entityName());
    return;
  }
  // Formats from the key, not from the label's present text, which may already have its arguments
  // filled in.
  l->text = localization(Engine::current()).format(loc->key, arguments);
}

void FixedLocalizedFormatter::onCreate() {
  if (!localizedFormattedTextFiller.get()) localizedFormattedTextFiller.reset(getComponent<LocalizedFormattedTextFiller>());
  // Works whichever of the two components is created first: the filler keeps the arguments and
  // finds its own parts.
  if (auto* f = localizedFormattedTextFiller.get()) f->FormatText({std::to_string(formatIntAmount)});
}

// ---------------------------------------------------------------- StartSavingTextUpdate

void StartSavingTextUpdate::onCreate() {
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
  if (!localizer.get()) localizer.reset(getComponent<LocalizedLabel>());
  if (auto* loc = localizer.get()) {
    Handle<StartSavingTextUpdate> self(this);
    sub_ = loc->onTextChanged.add([self] {
      auto* s = self.get();
      if (!s) return;
      // At this moment the label holds the localizer's fresh text, not yet the one with the name
      // in it. It must be saved as the pattern before apply() overwrites it.
      if (auto* l = s->textMesh.get()) s->initText = l->text;
      s->apply();
    });
  }
}

// Formatting again each frame makes a change of selectedCreature or its name show without any
// event.
void StartSavingTextUpdate::update() { apply(); }

void StartSavingTextUpdate::apply() {
  Label* l = textMesh.get();
  if (!l) return;
  // With no creature selected, the pattern is filled with an empty name.
  std::string name = selectedCreature ? selectedCreature->creatureName : std::string();
  l->text = localization(Engine::current()).formatPattern(initText, {name}, "StartSavingTextUpdate");
}

DL_REGISTER_TYPE(LanguageButton, Component) {
  t.method("StepToPrevLanguage", &LanguageButton::StepToPrevLanguage);
  t.method("StepToNextLanguage", &LanguageButton::StepToNextLanguage);
}
DL_REGISTER_TYPE(LocalizedFormattedTextFiller, Component) {
  t.field("textMesh", &LocalizedFormattedTextFiller::textMesh);
  t.field("localizer", &LocalizedFormattedTextFiller::localizer);
  t.field("arguments", &LocalizedFormattedTextFiller::arguments);
  // Bound under the name FormatText, but leads to FormatTextObject, so event data passes through
  // the type checks there.
  t.method("FormatText", &LocalizedFormattedTextFiller::FormatTextObject);
}
DL_REGISTER_TYPE(FixedLocalizedFormatter, Component) {
  t.field("localizedFormattedTextFiller", &FixedLocalizedFormatter::localizedFormattedTextFiller);
  t.field("formatIntAmount", &FixedLocalizedFormatter::formatIntAmount);
}
DL_REGISTER_TYPE(StartSavingTextUpdate, Component) {
  t.field("selectedCreature", &StartSavingTextUpdate::selectedCreature);
  t.field("textMesh", &StartSavingTextUpdate::textMesh);
  t.field("localizer", &StartSavingTextUpdate::localizer);
  t.field("initText", &StartSavingTextUpdate::initText);
}

}  // namespace dl
