#pragma once
// The shop's skin carousel: skin cards in a row of slots that rotate by one with the arrows (the middle
// card is the selected one, and the cards at the edges change skin out of sight), a small list of every
// skin marking the one in the middle, and buying the middle skin with Bits after the yes/no modal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"

namespace dl {

class BuyModalHandler;
class CoinManager;
class FloatVariable;
class LocalizedFormattedTextFiller;
class PlayerPrefIntVariable;
class SkinHolder;
class SkinInformationHolder;

// One skin card of the carousel.
class SelectedSkinIconController : public Component {
 public:
  float selectSize = 1.3f;
  float deselectFadeAmount = 0.5f;
  FloatVariable* effectDuration = nullptr;  // seconds; 0.25 without one
  Handle<FadeGroup> group;
  SkinInformationHolder* skinInfo = nullptr;
  Handle<Label> textDebug;  // the skin's name
  Handle<Entity> lockInstance;
  Handle<LocalizedFormattedTextFiller> priceText;
  Handle<Button> buyButton;
  Handle<Entity> wearText;       // shown on the button of an unlocked skin
  Handle<Entity> previewParent;  // where the skin's preview is placed
  Handle<BuyModalHandler> buyModal;
  CoinManager* coinManager = nullptr;  // the Bits wallet
  PlayerPrefIntVariable* chosenSkin = nullptr;

  void SetInformation(SkinInformationHolder* info);
  void Select();
  void Deselect();
  void Hide() { entity().setActive(false); }
  void Show() { entity().setActive(true); }
  // Becomes a child of `nextPosition` where it stands, then slides onto it.
  void MoveTo(Entity* nextPosition, std::function<void()> onRotateComplete = {});
  // Wears an unlocked skin; asks to buy a locked one.
  void BuySkin();
  bool selected() const { return selected_; }

 private:
  float duration() const;
  Routine buy(SkinInformationHolder* skin);
  void refresh();
  bool selected_ = false;
};

// One entry of the carousel's small skin list.
class SkinListSelectorController : public Component {
 public:
  Handle<FadeGroup> selectorGroup;
  SkinInformationHolder* skinInfo = nullptr;
  FloatVariable* duration = nullptr;
  Handle<Entity> lockInstance;

  void SetInformation(SkinInformationHolder* info);
  void ToggleLockState(bool state);
  void ToggleSelect(bool state);
  bool isSelected() const { return selected_; }

 private:
  bool selected_ = false;
};

class CarouselController : public Component {
 public:
  SkinHolder* skinHolder = nullptr;
  Handle<Entity> positionParent;  // its children are the slots
  Handle<Entity> listParent;
  std::vector<Handle<Entity>> children;
  std::vector<Handle<SelectedSkinIconController>> skins;
  TemplateRef skinIcon;            // SelectedSkinIconController
  TemplateRef skinListIconPrefab;  // SkinListSelectorController
  Handle<BuyModalHandler> buyModal;  // handed to the cards
  std::vector<Handle<SkinListSelectorController>> skinListInstances;
  bool isMoving = false;
  int currentLeftEdgeElementIndex = -1;
  int currentRightEdgeElementIndex = 3;
  int currentMiddleElementIndex = 2;
  int currentAfterMiddleElementIndex = 1;
  int currentBeforeMiddleElementIndex = 3;
  int currentSkinHolderIndex = 0;

  void Step(int direction);
  // The card in the middle slot (the selected skin), or nullptr.
  SelectedSkinIconController* Middle() const;
  void BuyMiddle();

 protected:
  void onCreate() override;

 private:
  int slotCount() const { return int(children.size()); }
  int middleSlot_ = 2;  // the slot of the selected card (cards move, slots stay)
};

}  // namespace dl
