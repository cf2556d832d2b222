/*
 * Turns the pages of the level select and fills them. Right, Left and LoadLastUnlockedLevel set
 * currentLevelIndex and isMoving, then hand a callback to LevelSelectTween, which runs it between
 * the slide out and the slide in. That callback redraws the page through
 * UpdateSelectedLevelInformation, which also selects the world, moves the dot and clears isMoving.
 * Until then further paging and Play are refused. Each redraw also moves the subscriptions to the
 * new page's world and missions, so later changes refresh what is on screen.
 */
#include "game/Objects/Menus/LevelSelect/LevelSelect.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Services.h"
#include "game/Localization/LocalizedFormatters.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/HelperScripts/Presentation/AnimationHandlers.h"
#include "game/HelperScripts/Presentation/TextGlitch.h"
#include "game/HelperScripts/Presentation/UiTweens.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/Missions/MissionRows.h"
#include "game/Objects/Missions/MissionsManager.h"
#include "game/Objects/Missions/MissionSO.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

namespace {
// A missing entity or transform counts as 0, so the slide still runs, only with no offset from
// that side.
float xOf(const Handle<Entity>& e) {
  Entity* en = e.get();
  RectTransform* r = en ? en->getComponent<RectTransform>() : nullptr;
  return r ? r->anchoredPosition.x : 0;
}
}  // namespace

// ------------------------------------------------------------------ LevelSelectTween

void LevelSelectTween::slide(int direction, std::function<void()> midway) {
  RectTransform* panel = getComponent<RectTransform>();
  // The callback has to run even with nothing to slide: the controller clears isMoving in it, and
  // paging would stay blocked otherwise.
  if (!panel) {
    if (midway) midway();
    return;
  }
  // The tween's functions run in later frames, when the panel may be gone, so they reach it
  // through a handle and do nothing once it is empty.
  Handle<RectTransform> h(panel);
  const float x = panel->anchoredPosition.x;
  const float xo = xOf(fadeOutPositionTransform);
  const float xi = xOf(fadeInPositionTransform);
  TweenEngine& tw = engine().system<TweenEngine>();
  auto seq = tw.sequence().setId(kTweenId).setTarget(lifetime());
  // The next page pushes the panel toward lower x, the previous one toward higher x. With x = 0
  // and xo = 1000, next slides out to -1000, jumps to 1000 and slides in from there.
  const float sign = direction > 0 ? -1.0f : 1.0f;
  auto setX = [h](float v) {
    if (RectTransform* r = h.get()) r->anchoredPosition.x = v;
  };
  seq.append(tw.to([h] { return h.get() ? h.get()->anchoredPosition.x : 0.0f; }, setX, x + sign * xo, fadeOutTime)
                 .setEase(Ease::OutSine));
  // The content changes while the panel stands at its exit position; then the panel jumps to the
  // opposite side, so the new page enters from where the old one did not leave.
  seq.appendCallback([midway = std::move(midway), setX, x, xo, sign] {
    if (midway) midway();
    setX(x - sign * xo);
  });
  // The slide ends halfway between the two markers, not at the starting x: markers at 1000 and
  // -1000 bring the panel to rest at 0.
  seq.append(tw.to([h] { return h.get() ? h.get()->anchoredPosition.x : 0.0f; }, setX, (xo + xi) * 0.5f, fadeInTime)
                 .setEase(Ease::OutSine));
}

void LevelSelectTween::onDestroy() { engine().system<TweenEngine>().killById(kTweenId); }

// ------------------------------------------------------------------ LevelSelectDotsController

void LevelSelectDotsController::onCreate() {
  Entity* parent = dotsParent.get() ? dotsParent.get() : entityPtr();
  const int wanted = creatures ? creatures->Length() : 0;
  // Children already placed under the parent count as dots, so only the shortfall is made: five
  // worlds and three children give two new dots. A failed instantiate has to end the loop, since
  // the count would no longer grow.
  while (static_cast<int>(parent->children().size()) < wanted) {
    if (!instantiate(dotPrefab, Vec3{}, 0, parent, entity().scene())) break;
  }
  dots.clear();
  dotsColor.clear();
  // The loop below overwrites lastSelectedDot through SelectDot, so the starting value is kept
  // aside for the final call.
  const int remembered = lastSelectedDot;
  for (Entity* child : parent->children()) {
    dots.emplace_back(child->getComponent<SelectedTween>());
    dotsColor.emplace_back(child->getComponent<ColorTween>());
    // Selecting every dot in turn puts the one before it in the unselected look. With three dots
    // and 1 remembered, the loop ends on dot 2, and the last call moves the mark back to dot 1.
    SelectDot(static_cast<int>(dots.size()) - 1);
  }
  SelectDot(remembered);
}

// An index outside the row changes nothing, which leaves the earlier dot marked. Choosing the
// marked dot again only repeats its selected look. `dots` and `dotsColor` share their indices; a
// child without one of the tweens keeps an empty handle there, so the two lists stay aligned.
void LevelSelectDotsController::SelectDot(int value) {
  if (value < 0 || value >= static_cast<int>(dots.size())) return;
  if (lastSelectedDot >= 0 && lastSelectedDot < static_cast<int>(dots.size()) && lastSelectedDot != value) {
    if (SelectedTween* d = dots[lastSelectedDot].get()) d->SelectDown();
    if (ColorTween* c = dotsColor[lastSelectedDot].get()) c->SetColor1();
  }
  if (SelectedTween* d = dots[value].get()) d->SelectUp();
  if (ColorTween* c = dotsColor[value].get()) c->SetColor2();
  lastSelectedDot = value;
}

// ------------------------------------------------------------------ MapIconsUpdate

void MapIconsUpdate::collect() {
  // A list that already has entries is kept. UpdateMapIcons calls this too, so the markers are
  // found even if it is called before onCreate.
  if (!mapIcons.empty()) return;
  std::vector<SingleAnimationHandler*> found;
  entity().getComponentsInChildren<SingleAnimationHandler>(found, true);
  // A handler on this very entity is not a marker; counting it would let UpdateMapIcons hide the
  // whole icon.
  for (SingleAnimationHandler* h : found)
    if (h->entityPtr() != entityPtr()) mapIcons.emplace_back(h);
}

void MapIconsUpdate::UpdateMapIcons(const std::vector<Asset*>& missions) {
  collect();
  if (mapIcons.empty()) return;
  // Six missions and five markers fill markers 0 to 3; marker 4 is hidden because only kSlots
  // missions are shown.
  const size_t shown = std::min(missions.size(), static_cast<size_t>(kSlots));
  for (size_t i = 0; i < mapIcons.size(); ++i) {
    SingleAnimationHandler* icon = mapIcons[i].get();
    if (!icon) continue;
    // An entry that is null or not a MissionSO gives null here, and its marker is hidden like one
    // beyond the list.
    auto* mission = i < shown ? dynamic_cast<MissionSO*>(missions[i]) : nullptr;
    icon->entity().setActive(mission != nullptr);
    if (!mission) continue;
    // Completion is tested first, so the claimed flag only matters for a completed mission. A look
    // that is not set leaves the marker's present animation.
    AnimationSettings* look = !mission->IsCompleted() ? toDoSprite : !mission->IsClaimed() ? toClaimSprite : claimedSprite;
    if (look) {
      icon->SetAnimationSettings(AnimationState::IDLE, look);
      icon->SwapToState(AnimationState::IDLE);
    }
  }
}

// ------------------------------------------------------------------ LevelSelectController

void LevelSelectController::onCreate() {
  if (!creatures || creatures->Length() == 0) {
    log::error("The level select on {} has no worlds", entityName());
    return;
  }
  if (numberOfMissionsCompleted) numberOfMissionsCompleted->SetValue(creatures->GetNumberOfCompletedMissions());
  // Has to come before the first redraw, which reads each page's lock state.
  MissionsManager::UpdateWorldUnlocks(creatures);  // each world's count follows the missions done
  CreatureSelectorHandler* sel = CreatureSelectorHandler::instance();
  const int selected = sel ? sel->GetSelectedCreatureIndex() : 0;
  // A negative index from the selector, or no selector at all, opens the first page.
  currentLevelIndex = selected < 0 ? 0 : selected;
  UpdateSelectedLevelInformation();
  if (creatures->unlockAllLevelsDebug)
    subs_.add(creatures->unlockAllLevelsDebug->OnValueChanged.add([this] { DebugUnlockAllLevels(); }, this, 0, lifetime()));
}

// Null for an index out of range; the entry itself may be null too, so callers test the result.
CreatureInformation* LevelSelectController::currentCreature() const {
  if (!creatures || currentLevelIndex < 0 || currentLevelIndex >= creatures->Length()) return nullptr;
  return creatures->creatures[currentLevelIndex];
}

// Redraws the whole page from currentLevelIndex. It serves the first display, the middle of a
// slide and each update of the shown world, so it has to be repeatable: the old icon and the old
// mission subscriptions are removed before new ones are made.
void LevelSelectController::UpdateSelectedLevelInformation() {
  if (!creatures || creatures->Length() == 0) return;
  if (currentLevelIndex >= creatures->Length() || currentLevelIndex < 0) currentLevelIndex = 0;
  CreatureInformation* c = creatures->creatures[currentLevelIndex];
  if (!c) return;
  // A single member holds this subscription, so the new page's takes the place of the previous
  // page's.
  creatureSub_ = c->OnCreatureUpdate.add([this] { UpdateSelectedLevelInformation(); }, this, 0, lifetime());
  // Paging is selecting: a locked world becomes the selected one as well, and the lock is tested
  // again in PlaySelected.
  if (CreatureSelectorHandler* sel = CreatureSelectorHandler::instance()) sel->SetSelectedCreature(c->ID);
  const bool locked = !c->IsUnlocked();
  if (Entity* e = isLockedObject.get()) e->setActive(locked);
  if (Button* b = playButton.get()) b->SetInteractable(!locked);
  if (FadeGroup* g = iconFade.get()) g->alpha = locked ? lockedIconAlpha : 1;

  if (Entity* parent = creatureIconParent.get()) {
    // Walks a copy of the child list, because destroying a child may change the parent's own list
    // during the loop.
    for (Entity* child : std::vector<Entity*>(parent->children().begin(), parent->children().end())) child->destroy();
    Entity* icon = c->creatureIcon.valid() ? instantiate(c->creatureIcon, Vec3{}, 0, parent, entity().scene()) : nullptr;
    // Becomes empty when the world has no icon or the icon has no markers; refreshMapIcons then
    // skips it.
    mapIcons_.reset(icon ? icon->getComponent<MapIconsUpdate>() : nullptr);
  }
  // Without this, each redraw would add another set of listeners and earlier pages' missions would
  // keep calling in.
  missionSubs_.clear();
  for (Asset* a : c->levelMissions) {
    auto* m = dynamic_cast<MissionSO*>(a);
    if (!m) continue;
    // Both flags are watched because the marker's look depends on both. A change refreshes the
    // markers only, without rebuilding the icon or the texts.
    for (PlayerPrefBoolVariable* flag : {m->missionCompleted, m->rewardClaimed})
      if (flag) missionSubs_.add(flag->OnValueChanged.add([this] { refreshMapIcons(); }, this, 0, lifetime()));
  }
  refreshMapIcons();
  if (RandomizeTextEffectController* n = creatureName.get()) n->SetText(localization(engine()).text(c->creatureName), 0.3f);
  if (Label* l = requiredMissions.get()) {
    // Missions are counted over every world; the count needed is the page's own.
    const int done = creatures->GetNumberOfCompletedMissions();
    l->text = localization(engine()).format("MAIN_MENU_REQUIRED_MISSIONS", done, c->numberofMissionsToUnlock);
  }
  // A world with missions shows them, one row each (rows beyond its list hidden); else its description.
  const bool hasMissions = c->ID != 0 && !c->levelMissions.empty();
  if (Entity* m = missions.get()) {
    m->setActive(hasMissions);
    std::vector<MainMenuMissionDisplay*> rows;
    m->getComponentsInChildren<MainMenuMissionDisplay>(rows, true);
    // Rows and missions are matched by position; a row whose entry is missing or is not a
    // MissionSO is hidden.
    for (size_t i = 0; i < rows.size(); ++i) {
      auto* mission = i < c->levelMissions.size() ? dynamic_cast<MissionSO*>(c->levelMissions[i]) : nullptr;
      rows[i]->entity().setActive(mission != nullptr);
      if (mission) rows[i]->UpdateMissions(mission);
    }
  }
  if (Label* d = description.get()) {
    // The exact opposite of the missions block, so one of the two is shown and not both.
    d->entity().setActive(!hasMissions);
    d->text = c->TranslatedCreatureDiscription();
  }
  if (FadeGroup* g = missionTimeLeftGroup.get()) {
    // Hidden by alpha alone: the group stays active, and its text is only filled when the missions
    // are random.
    g->alpha = c->hasRandomMissions ? 1.0f : 0.0f;
    if (LocalizedFormattedTextFiller* f = missionLeftText.get(); f && c->hasRandomMissions)
      f->FormatText({std::to_string(DaysUntilNextMonday(localNow().weekday))});
  }
  if (LevelSelectDotsController* dots = dotsController.get()) dots->SelectDot(currentLevelIndex);
  // Cleared last, so paging opens again once the page is complete; the slide in may still be
  // running.
  isMoving = false;
}

int LevelSelectController::DaysUntilNextMonday(int weekday) {
  // Shifts the week to start on Monday. Wednesday is 3: (3 + 6) % 7 = 2, so 7 - 2 = 5 days remain.
  // The result lies between 1 and 7, never 0.
  const int fromMonday = ((weekday % 7) + 6) % 7;  // Monday 0 ... Sunday 6
  return 7 - fromMonday;
}

// The same missions drive two sets of markers: those on the world's icon and those of the mission
// slots.
void LevelSelectController::refreshMapIcons() {
  CreatureInformation* c = currentCreature();
  if (!c) return;
  if (MapIconsUpdate* m = mapIcons_.get()) m->UpdateMapIcons(c->levelMissions);
  if (MapIconsUpdate* m = slotMarkers.get()) m->UpdateMapIcons(c->levelMissions);
}

// Shared by Right and Left; the list of worlds wraps around at both ends.
void LevelSelectController::step(int delta) {
  if (isMoving || !creatures || creatures->Length() == 0) return;
  const int n = creatures->Length();
  // The second modulo is needed because % keeps the sign in C++. With five worlds, going left from
  // 0 gives -1, then 4; going right from 4 gives 5, then 0.
  currentLevelIndex = ((currentLevelIndex + delta) % n + n) % n;
  // Has to be set before the callback can run: without a tween midway() is called right below and
  // clears it, and setting it afterwards would block paging for good.
  isMoving = true;
  // The slide may outlive this controller, so the callback holds a handle and not `this`.
  auto midway = [self = Handle<LevelSelectController>(this)] {
    if (LevelSelectController* c = self.get()) c->UpdateSelectedLevelInformation();
  };
  if (LevelSelectTween* t = levelSelectTween.get()) {
    if (delta > 0) t->SlideNextLevelScreen(midway);
    else t->SlidePrevLevelScreen(midway);
  } else {
    midway();
  }
}

void LevelSelectController::LoadLastUnlockedLevel() {
  if (isMoving || !creatures) return;
  CreatureSelectorHandler* sel = CreatureSelectorHandler::instance();
  CreatureInformation* last = sel ? sel->GetLastUnlockedLevel() : nullptr;
  if (!last) return;
  int index = sel->GetIndexForID(last->ID);
  // Leaves before isMoving is set, since no redraw would follow to clear it.
  if (index == currentLevelIndex) return;
  // An ID the selector cannot place in the list falls back to the first page.
  currentLevelIndex = index < 0 || index >= creatures->Length() ? 0 : index;
  isMoving = true;
  auto midway = [self = Handle<LevelSelectController>(this)] {
    if (LevelSelectController* c = self.get()) c->UpdateSelectedLevelInformation();
  };
  // Uses the forward slide whichever side the target page lies on.
  if (LevelSelectTween* t = levelSelectTween.get()) t->SlideNextLevelScreen(midway);
  else midway();
}

// Renews the unlock state before the redraw, which reads it for the lock, the button and the icon.
// Runs when the debug value changes, and can be bound by name.
void LevelSelectController::DebugUnlockAllLevels() {
  if (!creatures) return;
  creatures->UpdateUnlockState();
  UpdateSelectedLevelInformation();
}

void LevelSelectController::PlaySelected() {
  CreatureInformation* c = currentCreature();
  if (!c || !c->IsUnlocked()) {
    log::info("The selected world is locked; it does not start");
    return;
  }
  // During a slide out the index already points at the coming page, while the selector still holds
  // the old one. Starting then could play a different world from the one indicated.
  if (isMoving) return;
  OnPlay.invoke();
}

DL_REGISTER_TYPE(LevelSelectTween, Component) {
  t.field("fadeOutPositionTransform", &LevelSelectTween::fadeOutPositionTransform);
  t.field("fadeOutTime", &LevelSelectTween::fadeOutTime);
  t.field("fadeInPositionTransform", &LevelSelectTween::fadeInPositionTransform);
  t.field("fadeInTime", &LevelSelectTween::fadeInTime);
}

// The two dot lists are not registered: onCreate rebuilds them from the children.
DL_REGISTER_TYPE(LevelSelectDotsController, Component) {
  t.field("dotPrefab", &LevelSelectDotsController::dotPrefab);
  t.field("creatures", &LevelSelectDotsController::creatures);
  t.field("dotsParent", &LevelSelectDotsController::dotsParent);
  t.field("lastSelectedDot", &LevelSelectDotsController::lastSelectedDot);
  t.method("SelectDot", &LevelSelectDotsController::SelectDot);
}

DL_REGISTER_TYPE(MapIconsUpdate, Component) {
  t.field("toDoSprite", &MapIconsUpdate::toDoSprite);
  t.field("toClaimSprite", &MapIconsUpdate::toClaimSprite);
  t.field("claimedSprite", &MapIconsUpdate::claimedSprite);
}

// currentLevelIndex and isMoving are run-time state and not registered; onCreate takes the index
// from the selector.
DL_REGISTER_TYPE(LevelSelectController, Component) {
  t.field("creatures", &LevelSelectController::creatures);
  t.field("isLockedObject", &LevelSelectController::isLockedObject);
  t.field("requiredMissions", &LevelSelectController::requiredMissions);
  t.field("numberOfMissionsCompleted", &LevelSelectController::numberOfMissionsCompleted);
  t.field("creatureIconParent", &LevelSelectController::creatureIconParent);
  t.field("creatureName", &LevelSelectController::creatureName);
  t.field("missions", &LevelSelectController::missions);
  t.field("description", &LevelSelectController::description);
  t.field("missionTimeLeftGroup", &LevelSelectController::missionTimeLeftGroup);
  t.field("missionLeftText", &LevelSelectController::missionLeftText);
  t.field("levelSelectTween", &LevelSelectController::levelSelectTween);
  t.field("dotsController", &LevelSelectController::dotsController);
  t.field("playButton", &LevelSelectController::playButton);
  t.field("slotMarkers", &LevelSelectController::slotMarkers);
  t.field("iconFade", &LevelSelectController::iconFade);
  t.field("lockedIconAlpha", &LevelSelectController::lockedIconAlpha);
  t.field("OnPlay", &LevelSelectController::OnPlay);
  t.method("Right", &LevelSelectController::Right);
  t.method("Left", &LevelSelectController::Left);
  t.method("UpdateImage", &LevelSelectController::UpdateImage);
  t.method("LoadLastUnlockedLevel", &LevelSelectController::LoadLastUnlockedLevel);
  t.method("DebugUnlockAllLevels", &LevelSelectController::DebugUnlockAllLevels);
  t.method("PlaySelected", &LevelSelectController::PlaySelected);
}

}  // namespace dl
