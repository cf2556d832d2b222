// The power shop on the real main menu: a card per power; buying with exactly the price unlocks and
// equips (the other cards lose their highlight); one question at a time, the balance checked again at
// yes; declining changes nothing; a negative price is refused; the equipped power is the one the next
// round charges and arms.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Presentation/Toasts.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/PowerUps/PlayerPowers.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Store/PowerShop.h"
#include "tests/scenario/RoundSceneFixture.h"

namespace dl::test {
namespace {

// Checks the shop by its stored results: the wallet balance, each power's unlocked flag and the
// selected power id. SetUp brings these to a known state, OpenShop loads the menu and collects the
// cards, and a test then presses a card's button and settles the question with answer. The cards
// are raw pointers into the menu scene, so they can be used only while that scene is loaded.
class PowerShop : public RoundScene {
 protected:
  void SetUp() override {
    RoundScene::SetUp();
    bits = get<CoinManager>("BitsWallet");
    bits->collectedCoins->SetValue(0);
    powers = get<PlayerPowerHolder>("PlayerPowers");
    // Writes the flag of each power, so id 0 ends unlocked and the rest locked whatever was
    // stored. The selection below names id 0, so the equipped power is an unlocked one.
    for (PlayerPowersInfoScriptable* p : powers->allPlayerPowers) p->isUnlocked->SetValue(p->id == 0);
    get<PlayerPrefIntVariable>("SelectedPowerId")->SetValue(0);
  }
  void OpenShop() {
    ASSERT_TRUE(engine.loadSceneNow("MainMenu", LoadMode::Single));
    frames(2);
    input.scripted().click("Canvas/PowersButton");
    frames(2);
    cards = engine.findComponents<BuyPowerButton>();
    ASSERT_EQ(cards.size(), powers->allPlayerPowers.size());
  }
  // Matches by the power asset a card refers to, not by position or text. Gives null if no card
  // has it, and finds nothing before OpenShop has filled cards.
  BuyPowerButton* card(const char* power) {
    auto* info = get<PlayerPowersInfoScriptable>(power);
    for (BuyPowerButton* c : cards)
      if (c->powerInfoSO == info) return c;
    return nullptr;
  }
  // The highlight is read from the outline: it is on while the outline has the card's own
  // selectedBackground colour.
  bool highlighted(BuyPowerButton* c) { return c->background->outlineColor == c->selectedBackground; }
  size_t questions() { return engine.findComponents<AcceptPopUpController>().size(); }
  // The 0.3 s afterwards let the answer take effect and the pop-up go; a question still open would
  // spoil the next count of questions().
  void answer(bool yes) {
    AcceptPopUpController* d = engine.findComponent<AcceptPopUpController>();
    ASSERT_NE(d, nullptr);
    yes ? d->Accept() : d->Decline();
    seconds(0.3f);
  }
  int selected() { return get<PlayerPrefIntVariable>("SelectedPowerId")->LatestValue(); }

  CoinManager* bits = nullptr;
  PlayerPowerHolder* powers = nullptr;
  // Not owned: the menu scene holds the cards, so the list has to be emptied when a test leaves
  // the menu.
  std::vector<BuyPowerButton*> cards;
};

// No card shows its select button here: a locked power must be bought first, and the equipped one
// is already selected.
TEST_F(PowerShop, ACardPerPowerTheDefaultEquippedAndHighlighted) {
  OpenShop();
  for (BuyPowerButton* c : cards) {
    SCOPED_TRACE(c->powerInfoSO->name());
    const bool bomb = c->powerInfoSO->id == 0;
    EXPECT_EQ(highlighted(c), bomb);
    EXPECT_EQ(c->buyButton->activeSelf(), !bomb);
    EXPECT_EQ(c->equippedMark->activeSelf(), bomb);
    EXPECT_FALSE(c->selectButton->activeSelf());
    EXPECT_EQ(c->selectText->text, c->powerInfoSO->powerName);
    EXPECT_EQ(c->buyText->text, std::to_string(c->price));
    EXPECT_EQ(c->powerImage->sprite, c->powerInfoSO->image) << "its icon";
  }
}

TEST_F(PowerShop, BoughtWithExactlyThePriceItIsUnlockedEquippedAndTheNextRoundArmsIt) {
  OpenShop();
  BuyPowerButton* hole = card("PowerBlackHole");
  ASSERT_NE(hole, nullptr);
  // Exactly the price is the smallest balance that may pass, and it has to end at 0.
  bits->collectedCoins->SetValue(hole->price);
  hole->Buy();
  frames(1);
  ASSERT_EQ(questions(), 1u);
  answer(true);
  EXPECT_EQ(bits->CollectedCoins(), 0);
  EXPECT_TRUE(hole->powerInfoSO->isUnlocked->LatestValue());
  EXPECT_EQ(selected(), hole->powerInfoSO->id);
  EXPECT_TRUE(highlighted(hole));
  EXPECT_FALSE(highlighted(card("PowerBomb"))) << "the other cards follow the change";
  EXPECT_TRUE(card("PowerBomb")->selectButton->activeSelf()) << "the bomb can be equipped again";
  // The round charges and arms the equipped power; its button shows its name (the menu's cards go
  // with the menu).
  const int holeId = hole->powerInfoSO->id;
  // The id was copied out above because hole, like the list, must not be read once the round
  // replaces the menu.
  cards.clear();
  Open();
  auto* handler = player->getComponent<PlayerPowerHandler>();
  EXPECT_EQ(handler->currentPowerID, holeId);
  ASSERT_NE(handler->activatedPower, nullptr);
  EXPECT_EQ(find("Canvas/HUD/Power/Text")->getComponent<Label>()->text, "BLACK HOLE");
  // Sets the timer directly instead of playing that long, so that the press that follows is
  // accepted.
  handler->SetCooldownTimer(10.5f);
  click("Canvas/HUD/Power");
  EXPECT_TRUE(handler->powerUsed);
}

TEST_F(PowerShop, OneQuestionAtATimeAndTheBalanceCheckedAgainAtYes) {
  OpenShop();
  BuyPowerButton* ball = card("PowerBall");
  bits->collectedCoins->SetValue(ball->price);
  // No frame runs between the three calls, so the block on a second question must hold at once,
  // not from the next frame on.
  ball->Buy();
  ball->Buy();
  card("PowerSpeedUp")->Buy();  // nor does another card ask while one question is open
  frames(1);
  EXPECT_EQ(questions(), 1u);
  // The balance passed the check at Buy but is one short at yes: with a price of 100, the 99 left
  // must stay 99.
  bits->collectedCoins->SetValue(ball->price - 1);  // spent elsewhere while the question was open
  answer(true);
  EXPECT_EQ(bits->CollectedCoins(), ball->price - 1) << "nothing taken that could not be paid";
  EXPECT_FALSE(ball->powerInfoSO->isUnlocked->LatestValue());
  EXPECT_FALSE(get<PlayerPowersInfoScriptable>("PowerSpeedUp")->isUnlocked->LatestValue());
  EXPECT_EQ(selected(), 0);
}

TEST_F(PowerShop, DecliningTooFewBitsANegativePriceAndSelectingTheEquippedChangeNothing) {
  OpenShop();
  BuyPowerButton* speed = card("PowerSpeedUp");
  bits->collectedCoins->SetValue(speed->price);
  speed->Buy();
  frames(1);
  answer(false);
  EXPECT_EQ(bits->CollectedCoins(), speed->price);
  EXPECT_FALSE(speed->powerInfoSO->isUnlocked->LatestValue());
  // One below the price is the largest balance that must be refused.
  bits->collectedCoins->SetValue(speed->price - 1);
  speed->Buy();
  frames(1);
  EXPECT_EQ(questions(), 0u) << "too few Bits: a red toast, no question";
  // The toast is drawn: it hangs under the menu's canvas (the spawner itself is not under one).
  auto toasts = engine.findComponents<ToastPopUpController>();
  ASSERT_EQ(toasts.size(), 1u);
  bool underCanvas = false;
  // Climbs from the toast to the root, since the canvas may be any ancestor; once set, the flag
  // stays set.
  for (Entity* e = toasts[0]->entityPtr(); e; e = e->parent()) underCanvas = underCanvas || e->getComponent<Canvas>();
  EXPECT_TRUE(underCanvas);
  bits->collectedCoins->SetValue(1000);
  // A plain balance check would let this pass, as 1000 >= -50, and paying it would raise the
  // balance to 1050. The sign needs a check of its own.
  speed->price = -50;
  speed->Buy();
  frames(1);
  EXPECT_EQ(questions(), 0u) << "a negative price is refused";
  EXPECT_EQ(bits->CollectedCoins(), 1000);
  card("PowerBomb")->PlayerPowerSelect();
  frames(1);
  EXPECT_EQ(questions(), 0u) << "the equipped power asks nothing";
}

TEST_F(PowerShop, AnUnlockedPowerIsEquippedAfterYes) {
  // Unlocked before the menu loads, so the card already offers its select button when it first
  // appears.
  get<PlayerPowersInfoScriptable>("PowerTimeStop")->isUnlocked->SetValue(true);
  OpenShop();
  BuyPowerButton* stop = card("PowerTimeStop");
  ASSERT_TRUE(stop->selectButton->activeSelf());
  // Pressed by its scene path, which also covers the button's link to the card. Power4 has to be
  // the PowerTimeStop card.
  input.scripted().click("Canvas/PowerShop/PowersPage/Power4/Equip");
  frames(2);
  ASSERT_EQ(questions(), 1u);
  answer(false);
  EXPECT_EQ(selected(), 0) << "declined: nothing changes";
  input.scripted().click("Canvas/PowerShop/PowersPage/Power4/Equip");
  frames(2);
  ASSERT_EQ(questions(), 1u);
  answer(true);
  EXPECT_EQ(selected(), stop->powerInfoSO->id);
  EXPECT_TRUE(stop->equippedMark->activeSelf());
  EXPECT_FALSE(stop->selectButton->activeSelf());
  EXPECT_FALSE(highlighted(card("PowerBomb")));
}

}  // namespace
}  // namespace dl::test
