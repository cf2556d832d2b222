/*
 * Turns a key into text and writes it to the label; a new key, new arguments, enabling and a
 * language change all end in Refresh.
 */
#include "game/Localization/LocalizedLabel.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"

namespace dl {

Label* LocalizedLabel::target() {
  if (!label.get()) label.reset(getComponent<Label>());
  return label.get();
}

void LocalizedLabel::SetKey(std::string k) {
  key = std::move(k);
  Refresh();
}

void LocalizedLabel::setArgs(std::vector<std::string> a) {
  args = std::move(a);
  Refresh();
}

void LocalizedLabel::Refresh() {
  Label* l = target();
  // Without a label or a key the old text stays and onTextChanged does not fire.
  if (!l || key.empty()) return;
  l->text = args.empty() ? localization(Engine::current()).text(key) : localization(Engine::current()).format(key, args);
  // Fires after the write because listeners read or replace the text just set.
  onTextChanged.invoke();
}

void LocalizedLabel::onEnable() {
  Handle<LocalizedLabel> self(this);
  languageSub_ = localization(Engine::current()).onLanguageChanged.add([self] {
    if (auto* s = self.get()) s->Refresh();
  });
  // The language may have changed while this was disabled and not listening, so the text is read
  // again.
  Refresh();
}

void LocalizedLabel::onDisable() { languageSub_.reset(); }

DL_REGISTER_TYPE(LocalizedLabel, Component) {
  t.field("key", &LocalizedLabel::key);
  t.field("args", &LocalizedLabel::args);
  t.field("label", &LocalizedLabel::label);
  t.method("SetKey", &LocalizedLabel::SetKey);
  t.method("Refresh", &LocalizedLabel::Refresh);
}

}  // namespace dl
