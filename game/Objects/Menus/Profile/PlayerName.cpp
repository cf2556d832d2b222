/*
 * Shows, edits and checks the player's name, and fills a ranking text. NameChanger's Open loads
 * the current name into the field; CheckPlayerInput passes the entry to Check and either saves it
 * and closes, or shows an error and stays open. Saving sets the shared playerName value, whose
 * change event makes PlayerNameUI redraw. RankingController stands apart: it keeps the localized
 * pattern and writes the ranking into it again whenever the localizer changes the text.
 */
#include "game/Objects/Menus/Profile/PlayerName.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "engine/ui/UiSystem.h"
#include "game/HelperScripts/EventSystem/EventScriptable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedLabel.h"

namespace dl {

namespace {
// Decodes one UTF-8 code point at `i` (advancing it); false on a broken or overlong sequence.
bool nextCodePoint(const std::string& s, size_t& i, char32_t& cp) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = 0;
  if (b < 0x80) cp = b;
  else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, extra = 1;
  else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, extra = 2;
  else if ((b & 0xF8) == 0xF0) cp = b & 0x07, extra = 3;
  else return false;
  // With `i` at 4 in a 5-byte string, a two-byte lead gives 4 + 1 >= 5 and is refused before the
  // loop could read past the end.
  if (i + static_cast<size_t>(extra) >= s.size()) return false;  // cut short
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return false;
    // Each following byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (c & 0x3F);
  }
  // The smallest value each length may carry, indexed by the number of extra bytes. C0 80 decodes
  // to 0, below 0x80, and is refused as overlong. Surrogate halves are not characters of their own
  // and are refused too.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  // `i` moves only on success, so a caller has to stop at the first false or it would read the
  // same byte again.
  i += static_cast<size_t>(extra) + 1;
  return true;
}

bool allowed(char32_t cp) {
  // Tab is among these: Check trims it at the ends, but one inside a name makes the name refused.
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return false;  // control characters
  if (cp == '<' || cp == '>') return false;                                // label markup
  if (cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF) return false;           // line breaks, invisible mark
  return true;
}
}  // namespace

// ------------------------------------------------------------------ PlayerNameUI

void PlayerNameUI::onCreate() {
  // A label given in the data is kept; the one on this entity is only the fallback.
  if (!nameText.get()) nameText.reset(getComponent<Label>());
  if (playerName) sub_ = playerName->OnValueChanged.add([this] { UpdateUI(); }, this, 0, lifetime());
  // The event reports later changes only, so the present name is shown here.
  UpdateUI();
}

void PlayerNameUI::UpdateUI() {
  if (Label* l = nameText.get(); l && playerName) l->text = playerName->value;
}

// ------------------------------------------------------------------ NameChanger

NameChanger::Verdict NameChanger::Check(const std::string& entry, std::string& saved) {
  size_t from = entry.find_first_not_of(" \t");
  size_t to = entry.find_last_not_of(" \t");
  // An entry of blanks alone finds no first character and becomes empty. For two blanks, "Ann" and
  // one blank, from = 2 and to = 4, so 3 bytes are kept.
  const std::string trimmed = from == std::string::npos ? std::string() : entry.substr(from, to - from + 1);
  int count = 0;
  for (size_t i = 0; i < trimmed.size();) {
    char32_t cp = 0;
    if (!nextCodePoint(trimmed, i, cp) || !allowed(cp)) return Verdict::BadCharacter;
    // Counts code points and not bytes, so an accented letter stored as one code point counts
    // once.
    ++count;
  }
  // A name of exactly kMaxLength is already too long. The loop has read the whole name by now, so
  // a bad character is reported ahead of the length.
  if (count >= kMaxLength) return Verdict::TooLong;
  // An empty entry is accepted and saved as the default name; `saved` stays untouched when the
  // entry is refused.
  saved = trimmed.empty() ? kDefaultName : trimmed;
  return Verdict::Ok;
}

void NameChanger::onCreate() {
  if (Label* e = errorText.get()) e->entity().setActive(false);
  // Enter in the field saves as SAVE does (leaving the field by a press elsewhere does not).
  if (TextInput* f = inputField.get()) sub_ = f->submitted.add([this](const std::string&) { CheckPlayerInput(); }, this, 0, lifetime());
}

void NameChanger::Open() {
  // Activated first, so that the field belongs to an active entity when it takes the focus.
  entity().setActive(true);
  if (Label* e = errorText.get()) e->entity().setActive(false);
  if (TextInput* f = inputField.get()) {
    // The current name to edit; the stand-in name gives way to what is typed.
    const std::string name = playerName ? playerName->LatestValue() : std::string();
    f->setText(name == kDefaultName ? std::string() : name);
    engine().system<UiSystem>().focus(f);
  }
}

void NameChanger::showError(const char* key) {
  Label* e = errorText.get();
  if (!e) return;
  e->text = localization(engine()).text(key);
  e->entity().setActive(true);
  OnRefused.invoke();
}

// Both the submit event and the bound method come here. A refusal leaves the entry in the field,
// so the player can correct it.
void NameChanger::CheckPlayerInput() {
  TextInput* field = inputField.get();
  if (!field) {
    log::error("NameChanger on {} has no entry field", entityName());
    return;
  }
  std::string name;
  switch (Check(field->text, name)) {
    case Verdict::Ok: SavePlayerName(name); return;
    case Verdict::TooLong:
      log::info("A name of 20 characters or more is not kept");
      showError("PROFILE_NAME_TOO_LONG");
      return;
    case Verdict::BadCharacter:
      log::info("A name with characters that cannot be shown is not kept");
      showError("PROFILE_NAME_BAD_CHARACTERS");
      return;
  }
}

// Stores the name as it is, so the caller passes one that Check has accepted. The value is set
// before the two events, so that their listeners read the new name, and the entity is switched off
// last, after the field has ended its edit.
void NameChanger::SavePlayerName(const std::string& newName) {
  if (playerName) playerName->SetValue(newName);
  nextDialogue.invoke();
  if (nameChanged) nameChanged->Call();
  if (TextInput* f = inputField.get(); f && f->isFocused()) f->endEdit();
  entity().setActive(false);
}

// ------------------------------------------------------------------ RankingController

void RankingController::onCreate() {
  if (!textMesh.get()) textMesh.reset(getComponent<Label>());
  if (!localizer.get()) localizer.reset(getComponent<LocalizedLabel>());
  if (LocalizedLabel* loc = localizer.get()) {
    Handle<RankingController> self(this);
    // The listener takes the new text as the pattern and fills it again, since the localizer's
    // text has replaced the filled one.
    sub_ = loc->onTextChanged.add([self] {
      RankingController* r = self.get();
      if (!r) return;
      if (Label* l = r->textMesh.get()) r->initText = l->text;
      r->apply();
    });
  }
  // The localizer may have filled the text before this listened.
  if (Label* l = textMesh.get(); l && initText.empty()) initText = l->text;
  apply();
}

// Formats from the kept pattern and not from the label: after the first fill the label no longer
// holds the placeholder.
void RankingController::apply() {
  if (Label* l = textMesh.get(); l && !initText.empty())
    l->text = localization(engine()).formatPattern(initText, {std::to_string(ranking)}, "RankingController");
}

// ------------------------------------------------------------------ registrations

DL_REGISTER_TYPE(PlayerNameUI, Component) {
  t.field("playerName", &PlayerNameUI::playerName);
  t.field("nameText", &PlayerNameUI::nameText);
  t.method("UpdateUI", &PlayerNameUI::UpdateUI);
}

DL_REGISTER_TYPE(NameChanger, Component) {
  t.field("playerName", &NameChanger::playerName);
  t.field("inputField", &NameChanger::inputField);
  t.field("nextDialogue", &NameChanger::nextDialogue);
  t.field("nameChanged", &NameChanger::nameChanged);
  t.field("errorText", &NameChanger::errorText);
  t.field("OnRefused", &NameChanger::OnRefused);
  t.method("CheckPlayerInput", &NameChanger::CheckPlayerInput);
  t.method("SavePlayerName", &NameChanger::SavePlayerName);
  t.method("Open", &NameChanger::Open);
}

DL_REGISTER_TYPE(RankingController, Component) {
  t.field("textMesh", &RankingController::textMesh);
  t.field("localizer", &RankingController::localizer);
  t.field("ranking", &RankingController::ranking);
}

}  // namespace dl
