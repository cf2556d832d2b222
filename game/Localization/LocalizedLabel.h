#pragma once
// A label whose text is a localization key: shows the current language's text (formatted with `args`
// when there are any) and follows every language change. Others hear `onTextChanged` after each new
// text (the glitch effect, formatted fillers).
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/ui/Label.h"

namespace dl {

class LocalizedLabel : public Component {
 public:
  std::string key;
  std::vector<std::string> args;
  Handle<Label> label;  // default: the Label on the same entity
  CallbackList<> onTextChanged;

  void SetKey(std::string k);
  void setArgs(std::vector<std::string> a);
  void Refresh();
  Label* target();

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  Subscription languageSub_;
};

}  // namespace dl
