/*
 * Holds the edited string of a text field and passes every edit through setText(), which cuts it
 * to the limit, refreshes the label and announces the change. UiSystem decides which field has the
 * focus and calls beginEdit() and endEdit(); an edit that ends by itself, as on disable, tells
 * UiSystem in turn.
 */
#include "engine/ui/TextInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiSystem.h"

namespace dl {

void TextInput::setText(const std::string& t) {
  std::string v = t;
  // The cut falls on a code point boundary: with a limit of 3, "abcd" is cut at the offset of its
  // fourth code point. Typing into a full field therefore yields the same text and no event.
  if (characterLimit > 0 && utf8Length(v) > static_cast<size_t>(characterLimit))
    v = v.substr(0, utf8Offset(v, static_cast<size_t>(characterLimit)));
  if (v == text) return;
  text = v;
  refresh();
  onValueChanged.invoke(text);
}

void TextInput::insertText(const std::string& utf8) {
  if (!focused_ || !isInteractable()) return;
  setText(text + utf8);
}

void TextInput::backspace() {
  if (!focused_ || text.empty()) return;
  size_t n = utf8Length(text);
  // Removes a whole code point, not a byte: "aé" has 3 bytes but 2 code points, so it is cut at
  // offset 1.
  setText(text.substr(0, utf8Offset(text, n - 1)));
}

void TextInput::beginEdit() {
  if (focused_) return;
  focused_ = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void TextInput::endEdit() {
  if (!focused_) return;
  // Cleared before the calls below, because UiSystem::focus(nullptr) calls endEdit() again and
  // that nested call must return at once, or the end would be announced twice.
  focused_ = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  if (engine().system<UiSystem>().focused() == this) engine().system<UiSystem>().focus(nullptr);
  onEndEdit.invoke(text);
  editEnded.invoke(text);
}

void TextInput::submit() {
  if (!focused_) return;
  onSubmit.invoke(text);
  submitted.invoke(text);
  endEdit();
}

void TextInput::onDisable() {
  Selectable::onDisable();
  if (focused_) endEdit();
}

void TextInput::refresh() {
  if (auto* l = textLabel.get()) l->text = text;
  if (auto* p = placeholder.get()) {
    bool show = text.empty() && !focused_;
    // Runs each late update, so setActive() is called only on a real change.
    if (p->activeSelf() != show) p->setActive(show);
  }
}

void TextInput::drawUi(const UiDrawContext& ctx) {
  if (!focused_ || !ctx.painter) return;
  Engine* e = Engine::currentOrNull();
  double t = e ? e->time().unscaledTime : 0;
  // Shown for the first half of each second of unscaled time: drawn at 3.2, skipped at 3.7.
  if (std::fmod(t, 1.0) >= 0.5) return;  // blink
  Label* l = textLabel.get();
  if (!l) return;
  Vec2 c = l->lastCaretScreen();
  float h = l->lastLineHeightScreen();
  Color col = caretColor.withAlpha(caretColor.a * ctx.alpha);
  ctx.painter->fillRect({c.x + 2, c.y - h * 0.4f, std::max(2.0f, h * 0.06f), h * 0.8f}, col);
}

DL_REGISTER_TYPE(TextInput, Selectable) {
  t.field("text", &TextInput::text);
  t.field("characterLimit", &TextInput::characterLimit);
  t.field("textLabel", &TextInput::textLabel);
  t.field("onSubmit", &TextInput::onSubmit);
  t.field("placeholder", &TextInput::placeholder);
  t.field("caretColor", &TextInput::caretColor);
  t.field("onValueChanged", &TextInput::onValueChanged);
  t.field("onEndEdit", &TextInput::onEndEdit);
}

}  // namespace dl
