// The scoring displays, the "ScoreAmounts" document, and the shipped scoring and wallet assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/Label.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/Progression/Currency/CoinManager.h"
#include "game/Objects/Scoring/ComboLevelUpController.h"
#include "game/Objects/Scoring/ScoreDisplays.h"
#include "game/Objects/Scoring/ScoreJson.h"
#include "tests/SourceTree.h"

namespace dl::test {
namespace {

// Runs display components on a small scene. The variables are held in assets_ because the
// components are given raw pointers, which must stay valid while the engine runs them.
class ScoreDisplays : public ::testing::Test {
 protected:
  // Converts the number to the variable's own value type, so one helper serves float and int
  // variables. It writes the field directly instead of going through SetValue.
  template <class T> T* value(float v) {
    auto a = std::make_shared<T>();
    a->value = static_cast<decltype(a->value)>(v);
    assets_.push_back(a);
    return a.get();
  }
  // Adds the label before the view on the same entity. The kill counter test never hands the label
  // over, so the view has to find it on its entity.
  template <class C> std::pair<C*, Label*> make() {
    Entity* e = scene.createEntity("E");
    Label* l = e->addComponent<Label>();
    return {e->addComponent<C>(), l};
  }
  // References must be set before this call, since placing the entity and running a frame starts
  // the component.
  void run(Component* c) {
    engine.place(c->entity());
    engine.runFrame(1.0f / 60);
  }
  Engine engine;
  Scene& scene = engine.createScene("T");
  std::vector<std::shared_ptr<Asset>> assets_;
};

// No frame runs after the changes, so the text must follow Add and SetValue at once, for the kill
// count as well as for the target.
TEST_F(ScoreDisplays, KillCounterFollowsBothValues) {
  auto [view, label] = make<KillCounterView>();
  view->NumberOfEnemiesKilled = value<FloatVariable>(2);
  view->NumberOfEnemiesThatNeedToBeKilled = value<IntVariable>(10);
  run(view);
  EXPECT_EQ(label->text, "2 / 10");
  view->NumberOfEnemiesKilled->Add(1);
  EXPECT_EQ(label->text, "3 / 10");
  view->NumberOfEnemiesThatNeedToBeKilled->SetValue(12);
  EXPECT_EQ(label->text, "3 / 12");
}

TEST_F(ScoreDisplays, ComboPopUpShowsTheComboWhenEnabled) {
  Entity* e = scene.createEntity("PopUp");
  auto* label = e->addComponent<WorldLabel>();
  auto* popUp = e->addComponent<ComboLevelUpController>();
  popUp->currentCombo = value<FloatVariable>(2);
  run(popUp);
  EXPECT_EQ(label->text, "X2");
  // The combo changes while the pop-up is inactive. Activating it must read the value afresh, with
  // no frame in between, or the label would still say X2.
  popUp->entity().setActive(false);
  popUp->currentCombo->SetValue(5);
  popUp->entity().setActive(true);
  EXPECT_EQ(label->text, "X5");
}

// Both components share one timeLeft variable, and TimeLeftScore writes the rounded value back
// into it. 12.5 lies midway between 12 and 13 and goes to the even 12. The expected total includes
// its leading space.
TEST_F(ScoreDisplays, TimeLeftIsRoundedInPlaceAndOverallAddsTheFigures) {
  Entity* e = scene.createEntity("E");
  auto* left = value<FloatVariable>(12.5f);
  Entity* a = scene.createEntity("A", e);
  Entity* b = scene.createEntity("B", e);
  auto* t = e->addComponent<TimeLeftScore>();
  t->timeLeft = left;
  t->timeLeftText.reset(a->addComponent<Label>());
  t->timePointsText.reset(b->addComponent<Label>());
  auto* overall = e->addComponent<OverallScoreCalculator>();
  overall->kills = value<FloatVariable>(10);
  overall->timeLeft = left;
  overall->textMesh.reset(e->addComponent<Label>());
  run(t);
  EXPECT_FLOAT_EQ(left->value, 12) << "halves to even";
  EXPECT_EQ(overall->textMesh.get()->text, " 52");
}

// score1 to score4 go to list positions 0 to 3. The variables begin at 1 to 4, so the untouched 3
// shows that a bad entry is skipped without stopping the one after it.
TEST(ScoreJsonDoc, FillsThePointValuesInOrderAndKeepsDesignValuesOtherwise) {
  std::vector<std::shared_ptr<FloatVariable>> owned;
  std::vector<FloatVariable*> scores;
  for (float v : {1.f, 2.f, 3.f, 4.f}) {
    owned.push_back(std::make_shared<FloatVariable>());
    owned.back()->value = v;
    scores.push_back(owned.back().get());
  }
  auto doc = ScoreJson::parse(std::string(R"({"score1": 10, "score2": 25, "score3": "x", "score4": 40})"));
  ASSERT_TRUE(doc.has_value());
  doc->apply(scores);
  EXPECT_FLOAT_EQ(scores[0]->value, 10);
  EXPECT_FLOAT_EQ(scores[1]->value, 25);
  EXPECT_FLOAT_EQ(scores[2]->value, 3) << "a figure that is not an integer is not written";
  EXPECT_FLOAT_EQ(scores[3]->value, 40);
  // Text that does not parse and valid JSON with an array at its root both yield no document.
  EXPECT_FALSE(ScoreJson::parse(std::string("{broken")).has_value());
  EXPECT_FALSE(ScoreJson::parse(std::string("[1, 2]")).has_value());
  doc->apply({});  // an empty list is left alone
}

TEST(ScoringContent, ShippedAssetsLoadAndTheWalletsAreWired) {
  Engine engine;  // a game of its own: the shipped wallets, nothing of other tests
  MemoryPrefs store;
  // The in-memory preferences are put in place before the folder is loaded, so they are already
  // the ones in use when the wallets' saved variables arrive.
  setPrefs(engine, &store);
  AssetDatabase& db = engine.system<AssetDatabase>();
  const std::filesystem::path content = dl::test::contentDir();
  std::vector<std::string> errors;
  EXPECT_EQ(db.loadFolder(content / "assets" / "scoring", content, &errors), 0) << (errors.empty() ? "" : errors[0]);
  for (const char* name : {"BitsWallet", "DNAWallet"}) {
    auto* w = db.get<CoinManager>(name);
    // ASSERT guards the pointers that are dereferenced later; the others need only EXPECT, so one
    // run can report several missing links.
    ASSERT_NE(w, nullptr) << name;
    EXPECT_NE(w->currentRoundCollectedCoins, nullptr) << name;
    ASSERT_NE(w->collectedCoins, nullptr) << name;
    EXPECT_NE(w->OnCoinsDoubled, nullptr) << name;
  }
  // The ID is the key a balance is saved under, so two wallets with the same ID would overwrite
  // each other's balance.
  EXPECT_NE(db.get<CoinManager>("BitsWallet")->collectedCoins->ID, db.get<CoinManager>("DNAWallet")->collectedCoins->ID);
}

}  // namespace
}  // namespace dl::test
