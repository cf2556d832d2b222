#pragma once
// A text entry field: a press focuses it (SDL text input starts), typed text is appended up to
// characterLimit code points (0 = no limit), backspace removes the last one, Enter / Escape or a press
// elsewhere ends editing and announces "onEndEdit"; Enter first announces "onSubmit" (the text is
// meant, not just left). The text shows in textLabel, the placeholder entity while empty; a blinking
// caret follows the text while focused.
#include <string>

#include "engine/core/Callbacks.h"
#include "engine/data/BoundEvent.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiElement.h"

namespace dl {

class TextInput : public Selectable, public UiDrawable {
 public:
  std::string text;
  int characterLimit = 0;
  Handle<Label> textLabel;
  Handle<Entity> placeholder;
  Color caretColor{1, 1, 1, 1};
  BoundEvent<std::string> onValueChanged;
  BoundEvent<std::string> onEndEdit;
  BoundEvent<std::string> onSubmit;
  CallbackList<const std::string&> editEnded;
  CallbackList<const std::string&> submitted;

  bool isFocused() const { return focused_; }
  void setText(const std::string& t);  // respects the limit; announces a change
  void insertText(const std::string& utf8);
  void backspace();
  void beginEdit();
  void endEdit();
  void submit();  // Enter: onSubmit, then the edit ends

  void drawUi(const UiDrawContext& ctx) override;
  bool isRaycastTarget() const override { return true; }

 protected:
  void lateUpdate() override { refresh(); }
  void onCreate() override { refresh(); }
  void onDisable() override;

 private:
  void refresh();
  bool focused_ = false;
};

}  // namespace dl
