#pragma once
// The skin screen: a large preview paged with next and previous, the price of a locked skin, buying it
// with Bits after a yes/no question (the balance checked again at yes and taken in one step), wearing
// an unlocked one; the round's look follows the chosen skin (SkinLoader).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Label.h"

namespace dl {

class AcceptPopUpController;
class CoinManager;
class LocalizedFormattedTextFiller;
class PlayerInformationScriptable;
class PlayerPrefIntVariable;
class SkinHolder;
class SkinInformationHolder;

class SkinSelectController : public Component {
 public:
  bool skipUnlockedCheck = false;
  Handle<Entity> fullSkinHolder;      // the large preview's parent
  PlayerPrefIntVariable* selectedSkin = nullptr;
  SkinHolder* skins = nullptr;
  int currentSkinID = -1;
  Handle<Entity> confirmButton;
  Handle<Entity> buyButton;
  Handle<Entity> wornMark;            // shown when the shown skin is the one worn
  Handle<LocalizedFormattedTextFiller> buyButtonFiller;
  Handle<Label> skinNameText;

  void Next();
  void Prev();
  void Confirm();  // wear the shown skin (it becomes unlocked)
  void Buy() { Confirm(); }
  void Show(int id);
  SkinInformationHolder* GetSelectedSkinInformation() const;

 protected:
  void onCreate() override;
};

class BuySkinButton : public Component {
 public:
  CoinManager* coinManager = nullptr;  // the Bits wallet
  Handle<SkinSelectController> skinSelectController;
  TemplateRef acceptPopUpPrefab;
  Handle<Entity> acceptPopUpParent;

  void Buy();
  bool isAsking() const { return popUp_.get() != nullptr; }

 private:
  Routine purchase(int skinId);
  Handle<AcceptPopUpController> popUp_;
};

// A negative stored choice (a broken save) is repaired at start: the first skin, unlocked.
class SkinBugAvoider : public Component {
 public:
  PlayerPrefIntVariable* selectedSkinId = nullptr;
  SkinHolder* skins = nullptr;

 protected:
  void onCreate() override;
};

// On the round's creature: its parts take the shapes and colours of the chosen skin's look.
class SkinLoader : public Component {
 public:
  PlayerInformationScriptable* playerInfo = nullptr;
  void UpdateSkin();

 protected:
  void onCreate() override { UpdateSkin(); }
};

}  // namespace dl
