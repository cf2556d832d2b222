/*
 * Shows the stored profile on the menus and turns button presses on the stat rows into requests to
 * spend or take back points. Values travel one way, from PlayerInformationScriptable into labels,
 * bars and pictures, and the fillers redraw from its exp, point and skin callbacks. The experience
 * bar instead replays the last award as a tween sequence, so the award must already be stored when
 * it loads. Stat rows never write the profile themselves: they go through PlayerStatsLevelUp and
 * count a plus press only when its answer comes back.
 */
#include "game/Objects/Menus/Profile/ProfileDisplay.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/tween/TweenEngine.h"
#include "game/HelperScripts/Presentation/ValueDisplays.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Localization/LocalizedFormatters.h"
#include "game/Objects/Menus/Profile/ProfileStats.h"
#include "game/Objects/Progression/Skins/SkinHolder.h"
#include "engine/data/SceneLoader.h"

namespace dl {

float barRangeFor(const PlayerInformationScriptable& p) {
  // A requirement of 250 gives 250.0; 0 or less gives 1.0, which keeps the division in showBar
  // defined.
  const int req = p.NextLevelReq();
  return req > 0 ? static_cast<float>(req) : 1.0f;
}

// ------------------------------------------------------------------ ExperianceBarFillInFromLevelUp

bool ExperianceBarFillInFromLevelUp::Load() {
  // Load reports done as soon as the sequence is built; the bar goes on moving afterwards.
  UpdateExp();
  return true;
}

// The sequence's steps hold a plain this, so it must not outlive the component.
void ExperianceBarFillInFromLevelUp::onDestroy() {
  if (levelSequence_.isActive()) levelSequence_.kill();
}

// Rewinds the display to the rank before the award and plays forward from there. With a stored
// rank of 7 and 2 levels won, it starts at 5, fills the bar twice while counting to 6 and 7, then
// fills to the stored experience within rank 7's range.
void ExperianceBarFillInFromLevelUp::UpdateExp() {
  if (!playerInfo) {
    log::error("ExperianceBarFillInFromLevelUp on {} has no profile", entityName());
    return;
  }
  // A second call while the bar is moving replaces the old run; two sequences would both raise
  // shownLevel and fight over the bar.
  if (levelSequence_.isActive()) levelSequence_.kill();
  const int gained = playerInfo->LevelsWon();
  shownLevel = playerInfo->StoredRank() - gained;
  if (Label* l = expWonText.get()) l->text = fmt::format("+ {}xp", expWon ? expWon->value : 0);
  if (LocalizedFormattedTextFiller* f = currentLevel.get()) f->FormatText({std::to_string(shownLevel)});
  // Hidden until the first rank-up step shows it, so an award without a new rank leaves it off.
  if (Entity* info = levelUpInfo.get()) info->setActive(false);

  TweenEngine& tw = engine().system<TweenEngine>();
  auto seq = tw.sequence().setTarget(lifetime());
  // Builds one bar movement. The getter returns the fixed start rather than the bar's present
  // value, so each step begins where it was told to. The tween's own lambdas copy their values
  // because they run after this function has returned; tw is held by reference only for the
  // building.
  auto barTo = [this, &tw](float from, float to, float min, float max, Ease ease) {
    return tw
        .to([from] { return from; },
            [this, min, max](float v) { showBar(v, min, max); },
            to, levelBarFadeTime)
        .setEase(ease)
        .setTarget(lifetime());
  };
  // One full sweep for each rank won. The real requirements of the passed ranks are not used, so
  // these sweeps run over a plain 0 to 1 range; with no rank won only the last movement remains.
  for (int i = 0; i < gained; ++i) {
    seq.append(barTo(0, 1, 0, 1, Ease::Linear));
    seq.appendCallback([this] {
      // The number goes up first, so the text and the OnLevelUp listeners both see the rank just
      // reached. The bar is emptied here for the next sweep.
      ++shownLevel;
      if (LocalizedFormattedTextFiller* f = currentLevel.get()) f->FormatText({std::to_string(shownLevel)});
      showBar(0, 0, 1);
      if (Entity* info = levelUpInfo.get()) info->setActive(true);
      OnLevelUp.invoke();
    });
  }
  // Runs at once, not as a step of the sequence: it empties the bar before the first movement
  // starts.
  showBar(0, 0, 1);
  // Rank 0 needs nothing: its bar range is kept at 1 so the fill stays defined.
  seq.append(barTo(0, playerInfo->StoredTotalExp(), 0, barRangeFor(*playerInfo), Ease::OutBounce));
  // Kept so that a later UpdateExp or onDestroy can stop it.
  levelSequence_ = seq;
}

// Feeds the slider and the filled picture alike; either may be missing. For the picture, 30 in a
// range of 0 to 120 gives a fill of 0.25, values outside the range are clamped, and an empty range
// gives 0.
void ExperianceBarFillInFromLevelUp::showBar(float v, float min, float max) {
  if (SliderMover* b = sliderMover.get()) b->SetScaledValue(v, min, max);
  if (Image* i = fillImage.get()) i->type = ImageType::Filled, i->fillAmount = max > min ? std::clamp((v - min) / (max - min), 0.0f, 1.0f) : 0;
}

// ------------------------------------------------------------------ PlayerLevelFiller

void PlayerLevelFiller::onStart() {
  // Later gains redraw through the subscription; the direct call after it covers the values
  // already stored.
  if (playerInfo) sub_ = playerInfo->OnExpGained.add([this] { FillLevelPlay(); }, this, 0, lifetime());
  FillLevelPlay();
}

// Draws the stored state with no animation. With 45 experience of 180 needed the picture is filled
// to 0.25; more than the requirement stops at 1, and a requirement of 0 leaves it empty instead of
// dividing by zero.
void PlayerLevelFiller::FillLevelPlay() {
  if (!playerInfo) return;
  const int req = playerInfo->NextLevelReq();
  const float exp = playerInfo->StoredTotalExp();
  if (Label* l = playerLevelCup.get()) l->text = std::to_string(playerInfo->StoredRank());
  if (Label* l = playerLevelBar.get()) l->text = fmt::format("{}/{}", exp, req);
  // A filled picture (scene data cannot name the Image's own "type" field).
  if (Image* i = progressLevelBar.get()) i->type = ImageType::Filled, i->fillAmount = req > 0 ? std::min(1.0f, exp / static_cast<float>(req)) : 0;
}

// ------------------------------------------------------------------ PlayerLevelUpShowCurrentStatLevel

int PlayerLevelUpShowCurrentStatLevel::stored() const {
  // Without a profile or a variable for this stat the row counts as level 0.
  PlayerPrefIntVariable* v = playerInformation ? playerInformation->StatValue(stat) : nullptr;
  return v ? v->LatestValue() : 0;
}

// The level noted in onCreate for this row's stat. Only that one of the three fields is ever
// filled, so changing stat after creation would compare against 0.
int PlayerLevelUpShowCurrentStatLevel::before() const {
  switch (stat) {
    case ePlayerStats::SPEED: return beforeUpdateSpeed;
    case ePlayerStats::STAMINA: return beforeUpdateStamina;
    case ePlayerStats::HEALTH: return beforeUpdateHealth;
  }
  return 0;
}

void PlayerLevelUpShowCurrentStatLevel::onCreate() {
  // A reference given beforehand wins; the search is only the fallback.
  if (!playerStatsLevelUp.get()) playerStatsLevelUp.reset(engine().findComponent<PlayerStatsLevelUp>(true));
  static const char* names[] = {"SPEED", "STAMINA", "HEALTH"};
  // Indexed by the enum's number, so the order here must follow ePlayerStats.
  if (Label* l = statNameText.get()) l->text = names[static_cast<int>(stat)];
  // The points are shared by all rows: when another row spends the last one, this row's plus has
  // to go off too.
  if (playerInformation && playerInformation->availablePoints)
    subs_.add(playerInformation->availablePoints->OnValueChangedCallbacks.add([this] { UpdateButtons(); }, this, 0,
                                                                              lifetime()));
  if (Button* b = plusButton.get()) {
    b->SetInteractable(playerInformation && playerInformation->HasStatPoints());
    subs_.add(b->clicked.add([this] { ImproveChosenStat(); }, this, 0, lifetime()));
  }
  if (Button* b = minusButton.get()) {
    // Nothing has been spent from this row yet, so there is nothing to take back.
    b->SetInteractable(false);
    subs_.add(b->clicked.add([this] { RemoveStat(); }, this, 0, lifetime()));
  }
  if (Label* l = statAddLevel.get()) l->text = "0";
  // This level becomes the baseline for the row's "added" number, and is read once, when the row
  // is created.
  const int now = stored();
  if (Label* l = currentStatLevel.get()) l->text = std::to_string(now);
  switch (stat) {
    case ePlayerStats::SPEED: beforeUpdateSpeed = now; break;
    case ePlayerStats::STAMINA: beforeUpdateStamina = now; break;
    case ePlayerStats::HEALTH: beforeUpdateHealth = now; break;
  }
}

// LevelUp may refuse to ask at all, and then the callback never runs and the count stays as it
// was.
void PlayerLevelUpShowCurrentStatLevel::ImproveChosenStat() {
  PlayerStatsLevelUp* l = playerStatsLevelUp.get();
  if (!l) {
    log::error("PlayerLevelUpShowCurrentStatLevel on {} finds no PlayerStatsLevelUp", entityName());
    return;
  }
  // The answer can come many frames later, when the row may be gone; the handle then gives null
  // and the callback does nothing.
  Handle<PlayerLevelUpShowCurrentStatLevel> self(this);
  // Counted when the answer is yes and the point was spent, not at the press: a "no" leaves no press
  // that minus could later take back from a point that was never given.
  l->LevelUp(stat, [self](bool spent) {
    PlayerLevelUpShowCurrentStatLevel* row = self.get();
    if (!row) return;
    if (spent) ++row->statsAmountUsed;
    row->UpdateText();
    row->UpdateButtons();
  });
  // Redraws the buttons while the question is open, which locks both plus and minus; the callback
  // redraws them again after the answer.
  UpdateButtons();
}

// A stat that was 4 at creation and is 6 after two counted presses shows "+2" and "6". With both
// taken back it shows "0" without a sign.
void PlayerLevelUpShowCurrentStatLevel::UpdateText() {
  const int added = stored() - before();
  if (Label* l = statAddLevel.get()) l->text = (statsAmountUsed > 0 ? "+" : "") + std::to_string(added);
  if (Label* l = currentStatLevel.get()) l->text = std::to_string(stored());
}

void PlayerLevelUpShowCurrentStatLevel::UpdateButtons() {
  PlayerStatsLevelUp* l = playerStatsLevelUp.get();
  const bool asking = l && l->isAsking();
  if (Button* b = plusButton.get()) b->SetInteractable(!asking && playerInformation && playerInformation->HasStatPoints());
  if (Button* b = minusButton.get()) b->SetInteractable(!asking && statsAmountUsed > 0);
}

// Takes back only points spent through this row since it was created; levels from before stay out
// of reach, because the count is 0 for them.
void PlayerLevelUpShowCurrentStatLevel::RemoveStat() {
  if (statsAmountUsed > 0) {
    if (PlayerStatsLevelUp* l = playerStatsLevelUp.get()) l->Remove(stat);
    --statsAmountUsed;
    // Must follow the decrement: when the count goes from 1 to 0, this is what switches minus off.
    UpdateButtons();
  }
  UpdateText();
}

// ------------------------------------------------------------------ ShowAvailableStatPoints, PlayerInformationButtonFiller

void ShowAvailableStatPoints::onCreate() {
  // Falls back to the label on the same entity.
  if (!filler.get()) filler.reset(getComponent<Label>());
  if (playerInformation && playerInformation->availablePoints)
    sub_ = playerInformation->availablePoints->OnValueChangedCallbacks.add([this] { Refresh(); }, this, 0, lifetime());
  Refresh();
}

void ShowAvailableStatPoints::Refresh() {
  if (Label* l = filler.get(); l && playerInformation) l->text = std::to_string(playerInformation->StoredAvailablePoints());
}

void PlayerInformationButtonFiller::onCreate() {
  if (playerInfoSO) {
    subs_.add(playerInfoSO->OnExpGained.add([this] { Refresh(); }, this, 0, lifetime()));
    if (playerInfoSO->availablePoints)
      subs_.add(playerInfoSO->availablePoints->OnValueChangedCallbacks.add([this] { Refresh(); }, this, 0, lifetime()));
    // Wearing another skin on the menu changes the picture at once.
    if (playerInfoSO->chosenSkin)
      subs_.add(playerInfoSO->chosenSkin->OnValueChangedCallbacks.add([this] { ShowSkin(); }, this, 0, lifetime()));
  }
  // The subscriptions report only later changes, so the first picture and rank are drawn by hand.
  Refresh();
  ShowSkin();
}

// Replaces the picture under the parent. A missing parent, a holder of another type or an unknown
// skin leaves the old picture standing, since all checks come before anything is destroyed.
void PlayerInformationButtonFiller::ShowSkin() {
  Entity* parent = hologramSkinParent.get();
  auto* holder = playerInfoSO ? dynamic_cast<SkinHolder*>(playerInfoSO->skinHolder) : nullptr;
  if (!parent || !holder) return;
  SkinInformationHolder* skin = holder->GetSkinInformationHolder(playerInfoSO->StoredChosenSkin());
  if (!skin) return;
  // Walks a copy of the child list, because destroying a child can change the list being walked.
  for (Entity* child : std::vector<Entity*>(parent->children().begin(), parent->children().end())) child->destroy();
  // A skin without a faded picture leaves the parent empty, yet still counts as the one shown.
  if (skin->fadedRenderer.valid()) instantiate(skin->fadedRenderer, Vec3{}, 0, parent, parent->scene());
  shownSkin = skin->id;
}

void PlayerInformationButtonFiller::Refresh() {
  if (!playerInfoSO) return;
  if (Entity* e = upgradeAvailable.get()) e->setActive(playerInfoSO->HasStatPoints());
  if (LocalizedFormattedTextFiller* f = textFiller.get()) f->FormatText({std::to_string(playerInfoSO->StoredRank())});
}

// ------------------------------------------------------------------ registrations

DL_REGISTER_TYPE(ExperianceBarFillInFromLevelUp, Loader) {
  // These strings are the names scene data binds to, so renaming one cuts existing scenes off from
  // its field. shownLevel is left out because UpdateExp works it out on every run.
  t.field("sliderMover", &ExperianceBarFillInFromLevelUp::sliderMover);
  t.field("fillImage", &ExperianceBarFillInFromLevelUp::fillImage);
  t.field("currentLevel", &ExperianceBarFillInFromLevelUp::currentLevel);
  t.field("playerInfo", &ExperianceBarFillInFromLevelUp::playerInfo);
  t.field("expWon", &ExperianceBarFillInFromLevelUp::expWon);
  t.field("expWonText", &ExperianceBarFillInFromLevelUp::expWonText);
  t.field("levelUpInfo", &ExperianceBarFillInFromLevelUp::levelUpInfo);
  t.field("levelBarFadeTime", &ExperianceBarFillInFromLevelUp::levelBarFadeTime);
  t.field("OnLevelUp", &ExperianceBarFillInFromLevelUp::OnLevelUp);
  t.method("UpdateExp", &ExperianceBarFillInFromLevelUp::UpdateExp);
}

DL_REGISTER_TYPE(PlayerLevelFiller, Component) {
  t.field("playerLevelCup", &PlayerLevelFiller::playerLevelCup);
  t.field("playerLevelBar", &PlayerLevelFiller::playerLevelBar);
  t.field("progressLevelBar", &PlayerLevelFiller::progressLevelBar);
  t.field("playerInfo", &PlayerLevelFiller::playerInfo);
  t.method("FillLevelPlay", &PlayerLevelFiller::FillLevelPlay);
}

DL_REGISTER_TYPE(PlayerLevelUpShowCurrentStatLevel, Component) {
  // The baselines and the press count are not listed: they belong to one life of the row and are
  // set in code.
  t.field("playerInformation", &PlayerLevelUpShowCurrentStatLevel::playerInformation);
  t.field("playerStatsLevelUp", &PlayerLevelUpShowCurrentStatLevel::playerStatsLevelUp);
  t.field("stat", &PlayerLevelUpShowCurrentStatLevel::stat);
  t.field("statNameText", &PlayerLevelUpShowCurrentStatLevel::statNameText);
  t.field("currentStatLevel", &PlayerLevelUpShowCurrentStatLevel::currentStatLevel);
  t.field("statAddLevel", &PlayerLevelUpShowCurrentStatLevel::statAddLevel);
  t.field("plusButton", &PlayerLevelUpShowCurrentStatLevel::plusButton);
  t.field("minusButton", &PlayerLevelUpShowCurrentStatLevel::minusButton);
  t.method("ImproveChosenStat", &PlayerLevelUpShowCurrentStatLevel::ImproveChosenStat);
  t.method("RemoveStat", &PlayerLevelUpShowCurrentStatLevel::RemoveStat);
}

DL_REGISTER_TYPE(ShowAvailableStatPoints, Component) {
  // filler is not bound here, so onCreate normally takes the label of the entity itself.
  t.field("playerInformation", &ShowAvailableStatPoints::playerInformation);
}

DL_REGISTER_TYPE(PlayerInformationButtonFiller, Component) {
  t.field("hologramSkinParent", &PlayerInformationButtonFiller::hologramSkinParent);
  t.field("playerInfoSO", &PlayerInformationButtonFiller::playerInfoSO);
  t.field("textFiller", &PlayerInformationButtonFiller::textFiller);
  t.field("upgradeAvailable", &PlayerInformationButtonFiller::upgradeAvailable);
  t.method("ShowSkin", &PlayerInformationButtonFiller::ShowSkin);
}

}  // namespace dl
