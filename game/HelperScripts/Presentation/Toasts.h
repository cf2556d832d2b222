#pragma once
// Short-lived toasts (green for success, red for failure) that fade in, stay and fade out, and the
// yes/no pop-up a stepped routine can wait on until the player answers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/data/FieldCodec.h"
#include "engine/render/Sprite.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace dl {

class ToastPopUpController : public Component {
 public:
  Handle<Label> toastText;  // default: the first label below
  Handle<FadeGroup> group;  // default: the group on the toast's entity

 protected:
  void onCreate() override { findParts(); }

 public:
  void findParts();
};

class ToastPopUpSpawner : public Component {
 public:
  enum class eToastType { GREEN = 0, RED = 1 };
  static constexpr float kFadeTime = 0.4f;

  TemplateRef greenToast;  // templates carrying a ToastPopUpController
  TemplateRef redToast;
  float showLength = 2;
  Handle<Entity> toastParent;  // where toasts are drawn (a canvas); default: the spawner's own entity

  static ToastPopUpSpawner* instance();  // the current engine's, or nullptr
  // Shows a toast of `type` with `text`; returns the toast's entity (nullptr when the template is missing).
  Entity* Instantiate(const std::string& text, eToastType type);
  // Bindable forms taking a localization key.
  void ShowGreen(std::string key);
  void ShowRed(std::string key);

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  Routine showToast(Handle<ToastPopUpController> toast, std::string text);
};

class AcceptPopUpController : public Component {
 public:
  bool hasResponded = false;
  bool response = false;  // true: yes
  Handle<Label> textmesh;
  Handle<Image> icon;
  bool DestroyOnReponse = true;

  void SetText(std::string text);
  void SetIcon(Sprite* sprite);
  void Accept() { respond(true); }
  void Decline() { respond(false); }
  // Ends on the first frame on which the pop-up has an answer; also when the pop-up is gone unanswered
  // (then `response` reads false for the caller that kept the handle).
  Routine DoYouAccept();
  void Reset();

 private:
  void respond(bool yes);
  Routine destroyLater();
};

}  // namespace dl
