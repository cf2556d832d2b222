/*
 * Shows the high score of the creature selected in the menu. onCreate subscribes to selection
 * changes, and Refresh reads the selection afresh to set the fade group, the entity's active state
 * and the text.
 */
#include "game/Objects/Scoring/PlayerRatingFiller.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/FadeGroup.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Objects/Progression/Creatures/CreatureInformation.h"

namespace dl {

void PlayerRatingFiller::onCreate() {
  if (CreatureSelectorHandler* selector = CreatureSelectorHandler::instance()) {
    Handle<PlayerRatingFiller> self(this);
    sub_ = selector->OnSelectedCreatureChanged.add(
        [self] {
          if (PlayerRatingFiller* f = self.get()) f->Refresh();
        },
        this, 0, lifetime());
  } else {
    log::warn("PlayerRatingFiller on {}: no world selector; the high score is not followed", entityName());
  }
  // Fills in the present selection, since the subscription reports only later changes.
  Refresh();
}

void PlayerRatingFiller::Refresh() {
  CreatureSelectorHandler* selector = CreatureSelectorHandler::instance();
  CreatureInformation* world = selector ? selector->GetSelectedCreature() : nullptr;
  FadeGroup* g = group.get() ? group.get() : getComponent<FadeGroup>();
  // Separate from the active state below: a world with a lock state but no high score stays active
  // and is merely transparent.
  if (g) g->alpha = world && world->HasHighScore ? 1.0f : 0.0f;
  // Shown for a world that has a lock state at all (the value's presence, not its number).
  const bool present = world && world->isUnlocked;
  // This can switch off the component's own entity, so a later Refresh from the selection callback
  // has to switch it back on.
  if (entity().activeSelf() != present) entity().setActive(present);
  LocalizedFormattedTextFiller* text = highscoreTextMesh.get() ? highscoreTextMesh.get() : getComponent<LocalizedFormattedTextFiller>();
  // A world without a stored score reads 0.
  if (text && world) text->FormatText({std::to_string(world->highScore ? world->highScore->LatestValue() : 0)});
}

DL_REGISTER_TYPE(PlayerRatingFiller, Component) {
  t.field("highscoreTextMesh", &PlayerRatingFiller::highscoreTextMesh);
  t.field("group", &PlayerRatingFiller::group);
  t.method("Refresh", &PlayerRatingFiller::Refresh);
}

}  // namespace dl
