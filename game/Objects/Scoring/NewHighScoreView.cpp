/*
 * Shows or hides the badge entity to match the high score flag. Refresh does the work from the
 * flag's present value, and it is called on creation, on start and on each write of the flag.
 */
#include "game/Objects/Scoring/NewHighScoreView.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "game/HelperScripts/Values/BoolVariable.h"

namespace dl {

void NewHighScoreView::onCreate() {
  if (!hasBeatHighscore) {
    log::warn("NewHighScoreView on {} has no hasBeatHighscore: the badge stays hidden", entity().path());
  } else {
    Handle<NewHighScoreView> self(this);
    sub_ = hasBeatHighscore->OnValueChangedCallbacks.add(
        [self](bool) {
          if (auto* v = self.get()) v->Refresh();
        },
        this, 0, lifetime());
  }
  Refresh();
}

void NewHighScoreView::Refresh() {
  Entity* b = badge.get();
  if (!b) return;
  const bool show = hasBeatHighscore && hasBeatHighscore->value;
  // A missing flag counts as false. The badge is touched only when its state differs.
  if (b->activeSelf() != show) b->setActive(show);
}

DL_REGISTER_TYPE(NewHighScoreView, Component) {
  t.field("hasBeatHighscore", &NewHighScoreView::hasBeatHighscore);
  t.field("badge", &NewHighScoreView::badge);
  t.method("Refresh", &NewHighScoreView::Refresh);
}

}  // namespace dl
