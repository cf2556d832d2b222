#pragma once
// First sight of a power-up on the field: FirstTimePowerUpTutorialShower (on the pick-up) queues its
// line with PopUpTutorialController, which shows one message at a time in a PickupTutorialShower of
// its own, holding planning and the round clock until the last one closes.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/BoundEvent.h"
#include "engine/data/FieldCodec.h"

namespace dl {

class BoolVariable;
class Camera2D;
class DialogController;
class DialogInformationScriptable;
class PickupTutorialShower;
class PlayerPrefIntVariable;
class RectTransform;

class FirstTimePowerUpTutorialShower : public Component {
 public:
  PlayerPrefIntVariable* hasSeenBefore = nullptr;
  DialogInformationScriptable* tutoText = nullptr;

 protected:
  void onStart() override;
};

class PopUpTutorialController : public Component {
 public:
  TemplateRef popTutoTemplate;  // a template carrying a PickupTutorialShower
  BoolVariable* isUserActive = nullptr;
  BoolVariable* isTimerActive = nullptr;
  // Shared by every instance: they live on the first one.
  std::deque<DialogInformationScriptable*> tutoTexts;
  std::deque<Handle<Entity>> tutoTargets;
  TemplateRef popUpTutoPerfabStatic;
  bool isShowing = false;
  Handle<PickupTutorialShower> showerInstance;

  static PopUpTutorialController* instance();

  void AddTutoPopUp(DialogInformationScriptable* text, Entity* target);
  void ShowTuto();
  void NextTutoOrClose();
  size_t waiting() const { return tutoTexts.size(); }

 protected:
  void onCreate() override;
  void onDestroy() override;

 private:
  void release();
  bool shared_ = false;
  bool holding_ = false;       // planning and the clock are held by a pop-up
  bool lastTimerState_ = false;
  Subscription closed_;
};

// The first meeting of a pick-up kind (the OnFirstEncounter channel, payload: the kind's asset name)
// puts a FirstTimePowerUpTutorialShower with that kind's line on the pick-up that was met.
class FirstEncounterPopUps : public Component {
 public:
  struct Line {
    std::string assetName;
    DialogInformationScriptable* line = nullptr;
    static std::vector<RecordField<Line>> fields() {
      return {RecordField<Line>::make("assetName", &Line::assetName), RecordField<Line>::make("line", &Line::line)};
    }
  };
  std::vector<Line> lines;

  void OnFirstEncounter(const std::string& assetName);
};

class PickupTutorialShower : public Component {
 public:
  Handle<RectTransform> pickupTarget;  // a marker of the interface placed over the target
  Handle<DialogController> dialogUpper, dialogLower;
  Handle<Camera2D> camera;
  BoundEvent<> OnClose;
  CallbackList<> closed;  // code registrations, after OnClose

  void UpdateInformation(Entity* target, DialogInformationScriptable* message);
  void Close();
  bool closing() const { return closing_; }

 private:
  bool closing_ = false;
  Subscription tapped_;  // the shown dialog's tap on a finished line closes the pop-up
};

}  // namespace dl
