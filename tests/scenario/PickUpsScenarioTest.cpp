// Pick-ups in the real round content: the weighted draw, the spawner's refusal of mis-tuned kinds, a
// pick-up collected by dashing through it, and Bits of a round banked and still there after a restart.
#include "RoundSceneFixture.h"

#include "game/Objects/Enemies/Death/WorldLabel.h"

#include <map>

#include "app/Game.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/Objects/PowerUps/GlobalPowerUpController.h"
#include "game/Objects/PowerUps/PickUpController.h"
#include "game/Objects/PowerUps/PickUpSpawners.h"
#include "game/Objects/PowerUps/PowerUps.h"
#include "tests/scenario/HeadlessRun.h"

namespace dl::test {
namespace {

// The order matters: the weights and amounts given to openSpawner, and kind(i), go by position
// here, so kind(3) is PickUpTimeUp. The same strings are what placeInRound instantiates.
const char* const kKinds[] = {"PickUpSpeedUp", "PickUpInvincible", "PickUpOneUp", "PickUpTimeUp", "PickUpBits"};

// A spawner over the five kinds with three spawn points, in a scene of its own (no round around it).
constexpr const char* kSpawnerScene = R"({"entities": [
  {"name": "Points", "tag": "SpawnPositions", "children": [
    {"name": "A", "position": [-2, 0, 0]}, {"name": "B", "position": [0, 2, 0]}, {"name": "C", "position": [2, 0, 0]}]},
  {"name": "Spawner", "components": [
    {"type": "PickUpSpawners",
     "pickups": ["@PickUpSpeedUp", "@PickUpInvincible", "@PickUpOneUp", "@PickUpTimeUp", "@PickUpBits"],
     "levelStarted": "@HasLevelStarted", "timeBetweenSpawns": "@PickUpTimeBetweenSpawns"}]}]})";

// Tests work in one of two ways: openSpawner gives a spawner on its own, while Open brings up the
// round for pick-ups set down by hand. placed() needs openSpawner first, since spawnerEntity is
// null until then.
class PickUps : public RoundScene {
 protected:
  PowerUpInfoScriptable* kind(int i) { return get<PowerUpInfoScriptable>(kKinds[i]); }
  // Sets the five kinds' weights (and amounts), then opens the spawner scene.
  PickUpSpawners* openSpawner(const std::vector<int>& weights, std::vector<std::pair<int, int>> amounts = {}) {
    // weights needs five entries, and amounts either five or none; an empty amounts leaves the
    // limits as the content has them.
    for (int i = 0; i < 5; ++i) {
      kind(i)->spawnWeight = weights[i];
      if (!amounts.empty()) std::tie(kind(i)->minimum, kind(i)->maximum) = amounts[i];
    }
    // A lifetime of 1000 s keeps placed pick-ups from expiring before they are counted. With no
    // round here to start the level, the flag is set by hand.
    get<FloatVariable>("PickUpTimeBetweenSpawns")->SetValue(0.1f);
    get<FloatVariable>("PickUpLifetime")->SetValue(1000);
    get<BoolVariable>("HasLevelStarted")->SetValue(true);
    Scene& s = engine.createScene("PickUpSpawnerTest");
    std::vector<std::string> errors;
    EXPECT_TRUE(engine.system<SceneLoader>().buildFromText("spawner.json", kSpawnerScene, s, &errors));
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (Entity* root : s.roots()) engine.place(*root);
    for (Entity* root : s.roots())
      if (root->name() == "Spawner") {
        spawnerEntity = root;
        return root->getComponent<PickUpSpawners>();
      }
    return nullptr;
  }
  // Pick-ups placed so far under the spawner, by kind.
  std::map<std::string, int> placed() const {
    std::map<std::string, int> n;
    for (Entity* c : spawnerEntity->children())
      if (auto* p = c->getComponent<PickUpController>(); p && p->info) ++n[p->info->name()];
    return n;
  }
  Entity* spawnerEntity = nullptr;
};

TEST_F(PickUps, DrawsFollowTheWeightsOverManyDraws) {
  PickUpSpawners* spawner = openSpawner({1, 2, 3, 4, 0});
  ASSERT_NE(spawner, nullptr);
  std::map<std::string, int> drawn;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    PowerUpInfoScriptable* p = spawner->DrawPickUp();
    ASSERT_NE(p, nullptr);
    ++drawn[p->name()];
  }
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kKinds[i]);
    // The weights add up to 10, so a weight of 4 means 0.4 of the draws. There the standard
    // deviation over 20000 draws is about 0.0035, and 0.012 is roughly three and a half of them. A
    // kind that was not drawn reads as 0 from the map.
    EXPECT_NEAR(drawn[kKinds[i]] / double(kDraws), (i == 4 ? 0 : i + 1) / 10.0, 0.012);  // weight 0: never
  }
}

TEST_F(PickUps, OneIsPlacedEachIntervalNearASpawnPoint) {
  log::setQuiet(true);  // no round around it: each pick-up says it has no effect
  PickUpSpawners* spawner = openSpawner({1, 1, 1, 1, 1});
  ASSERT_NE(spawner, nullptr);
  seconds(2.01f);
  log::setQuiet(false);
  int total = 0;
  for (auto& [name, n] : placed()) total += n;
  EXPECT_NEAR(total, 20, 1) << "one every 0.1 s";
  for (Entity* c : spawnerEntity->children()) {
    Vec3 p = c->position();
    float nearest = std::min({Vec3::distance(p, {-2, 0, 0}), Vec3::distance(p, {0, 2, 0}), Vec3::distance(p, {2, 0, 0})});
    EXPECT_LE(nearest, 1.001f) << c->name();
  }
}

struct Mistuned {
  const char* what;
  std::vector<int> weights;
  std::vector<std::pair<int, int>> amounts;
  // Only the names are compared; the counts given here are not checked.
  std::map<std::string, int> spawnedKinds;  // kinds that may appear (empty: nothing spawns)
};

class PickUpsMistuned : public PickUps, public ::testing::WithParamInterface<Mistuned> {};

TEST_P(PickUpsMistuned, SpawnsNothingItCannotAndLogs) {
  const Mistuned& c = GetParam();
  // Compared as a difference, since errors may have been logged before this point. The tally goes
  // on counting while the output is quiet, which the check after the run relies on.
  const int errorsBefore = engine.logTally().errors;
  log::setQuiet(true);
  ASSERT_NE(openSpawner(c.weights, c.amounts), nullptr);
  seconds(1.01f);
  log::setQuiet(false);
  EXPECT_GT(engine.logTally().errors, errorsBefore) << "the mis-tuning is logged";
  std::map<std::string, int> n = placed();
  if (c.spawnedKinds.empty()) {
    EXPECT_TRUE(n.empty());
  }
  for (auto& [name, count] : n) EXPECT_TRUE(c.spawnedKinds.count(name)) << name << " spawned " << count;
  if (!c.spawnedKinds.empty()) {
    EXPECT_FALSE(n.empty());
  }
}

const std::vector<std::pair<int, int>> kFine = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
// In the third case the one kind with a weight has limits 6 to 3, so nothing is left to draw. In
// the fourth PickUpOneUp has the same weight and valid limits, so it alone may spawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickUpsMistuned,
    ::testing::Values(Mistuned{"all weights zero", {0, 0, 0, 0, 0}, kFine, {}},
                      Mistuned{"negative weights", {-3, -1, 0, 0, -7}, kFine, {}},
                      Mistuned{"the only weighted kind has minimum above maximum", {0, 0, 0, 5, 0},
                               {{1, 1}, {1, 1}, {1, 1}, {6, 3}, {1, 1}}, {}},
                      Mistuned{"a kind with minimum above maximum is left out", {0, 0, 5, 5, 0},
                               {{1, 1}, {1, 1}, {1, 1}, {6, 3}, {1, 1}}, {{"PickUpOneUp", 1}}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "all weights zero" becomes
      // all_weights_zero. The cast is needed because isalnum is undefined for negative char
      // values.
      std::string s = info.param.what;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// Places `kindName` at `at` in the round and waits until it can be struck.
PickUpController* placeInRound(Engine& engine, const char* kindName, Vec3 at) {
  // Runs no frames, so a test that wants to strike the pick-up must let it appear first. The
  // result is null if nothing was created or it has no controller.
  Entity* e = instantiate(std::string(kindName), at, 0);
  return e ? e->getComponent<PickUpController>() : nullptr;
}

TEST_F(PickUps, ExtraTimeCollectedByDashingThroughItAddsItsSeconds) {
  Open();
  PickUpController* pickUp = placeInRound(engine, "PickUpTimeUp", {0, -1, 0});
  ASSERT_NE(pickUp, nullptr);
  // Read before the dash, because the pick-up may be gone once collected.
  const int amount = pickUp->GetAmount();
  EXPECT_GE(amount, kind(3)->minimum);
  frames(25);  // it pops in
  drag({270, 720}, {0, 6});
  click("Canvas/HUD/Launch");
  FloatVariable* clock = get<FloatVariable>("RoundTimer");
  float biggestRise = 0;
  for (int n = 0; n < 300 && state() != GameState::Planning; ++n) {
    float before = clock->value;
    frames(1);
    // The clock runs down during the round, so the rise is taken frame by frame: the frame of the
    // collection shows the amount less at most that frame's countdown, which the 0.05 below allows
    // for.
    biggestRise = std::max(biggestRise, clock->value - before);
  }
  EXPECT_NEAR(biggestRise, amount, 0.05f) << "the clock gained the pick-up's seconds at once";
}

TEST_F(PickUps, BitsAndLifeCollectedGoToTheRoundAndTheLivesUpToTheirMaximum) {
  Open();
  IntVariable* roundBits = get<IntVariable>("BitsCollectedThisRound");
  const int bitsBefore = roundBits->value;
  const int livesBefore = lives();
  PickUpController* bits = placeInRound(engine, "PickUpBits", {0, -2, 0});
  PickUpController* life = placeInRound(engine, "PickUpOneUp", {0, 0, 0});
  ASSERT_TRUE(bits && life);
  const int bitsAmount = bits->GetAmount(), lifeAmount = life->GetAmount();
  EXPECT_GE(bitsAmount, 1);
  frames(25);
  drag({270, 720}, {0, 6});
  click("Canvas/HUD/Launch");
  runUntilPlanning(300);
  // Coins carried by enemies struck on the way count too: at least the pick-up's Bits arrived.
  EXPECT_GE(roundBits->value, bitsBefore + bitsAmount);
  ASSERT_NE(death->maxLivesVar, nullptr);
  // Lives stop at the maximum: with 3 of 3, a gain of 1 still leaves 3.
  EXPECT_EQ(lives(), std::min(livesBefore + lifeAmount, death->maxLivesVar->value));
}

// A pick-up's mark punches once it has appeared and settles back; collected, it shows what it gave
// (its amount) in a pop-up that glitches in and fades away.
TEST_F(PickUps, APickUpBouncesAndItsCollectionPopsUpItsAmount) {
  Open();
  PickUpController* pickUp = placeInRound(engine, "PickUpTimeUp", {0, -1, 0});
  ASSERT_NE(pickUp, nullptr);
  Entity* mark = pickUp->entity().findChild("Mark");
  ASSERT_NE(mark, nullptr);
  const int amount = pickUp->GetAmount();
  // The punch passes quickly, so the largest scale over 50 frames is kept instead of one sample.
  float widest = 0;
  for (int i = 0; i < 50; ++i) {
    frames(1);
    widest = std::max(widest, mark->localScale().x);
  }
  EXPECT_GT(widest, 1.1f) << "it punched";
  seconds(1.5f);
  EXPECT_NEAR(mark->localScale().x, 1.0f, 1e-3f) << "and settled";
  drag({270, 720}, {0, 6});
  click("Canvas/HUD/Launch");
  Entity* popUp = nullptr;
  for (int n = 0; n < 300 && !popUp; ++n) {
    frames(1);
    popUp = engine.findByPath("PickUpTextPopUp");
  }
  ASSERT_NE(popUp, nullptr) << "collecting it popped up a text";
  auto* label = popUp->findChild("Text")->getComponent<WorldLabel>();
  // The raw pointer must not be used once the pop-up is destroyed; the handle reads null then,
  // which is how its end is seen.
  Handle<Entity> h(popUp);
  seconds(0.5f);
  EXPECT_EQ(label->text, "+" + std::to_string(amount) + " s");
  EXPECT_GT(label->tint.a, 0.9f) << "faded in";
  seconds(2);
  EXPECT_EQ(h.get(), nullptr) << "and gone";
}

TEST_F(PickUps, CollectedWithoutAGlobalPowerUpControllerIsLoggedAndSkipped) {
  Open();
  Entity* holder = find("PickUps");
  ASSERT_NE(holder, nullptr);
  // Taken away before the pick-up is placed, with a frame for the removal to take effect, so that
  // both placement and collection find no controller.
  holder->getComponent<GlobalPowerUpController>()->destroy();
  frames(1);
  FloatVariable* clock = get<FloatVariable>("RoundTimer");
  const int warningsBefore = engine.logTally().warnings;
  log::setQuiet(true);
  PickUpController* pickUp = placeInRound(engine, "PickUpTimeUp", {0, -1, 0});
  ASSERT_NE(pickUp, nullptr);
  frames(25);
  const float before = clock->value;
  pickUp->getComponent<DeathController>()->Kill(player);
  frames(1);
  log::setQuiet(false);
  // The clock may have run down or stood still, but a gain would leave it above the earlier value.
  EXPECT_LE(clock->value, before) << "nothing was applied";
  EXPECT_GE(engine.logTally().warnings, warningsBefore + 2) << "when placed and when collected";
}

// Bits of a round, coins and pick-ups alike, are banked at its end and read back by the next start.
TEST(PickUpsWallet, BitsOfARoundReachTheSavedWalletAndStayAfterARestart) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("dashline-pickup-wallet-" + std::to_string(::getpid()));
  // A folder left by an earlier process with the same id would bring in an old balance.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Both starts share the data folder, so the second loads what the first saved. The autoplay run
  // is set to one round with 150 s as its limit; the other runs its scene for 3 frames.
  auto run = [&](const char* scene, bool autoplay) {
    app::Options o;
    o.scene = scene;
    o.headless = true;
    o.autoplay = autoplay;
    o.autoplayRounds = autoplay ? 1 : 0;
    if (autoplay) o.seconds = 150; else o.frames = 3;
    o.seed = 7;
    o.hasSeed = true;
    o.dataDir = (dir / "data").string();
    o.reportFile = (dir / "report.json").string();
    o.contentDir = dl::test::contentDir().string();
    {
      app::Game game(o);
      EXPECT_EQ(game.run("dashline"), 0);
    }
    std::ifstream in(o.reportFile);
    // With exceptions off, a missing or broken report gives a discarded value, for which
    // contains() is false, so the test fails at its own check.
    return nlohmann::json::parse(in, nullptr, false);
  };
  nlohmann::json round = run("Round", true);
  ASSERT_TRUE(round.contains("values")) << round.dump(1);
  const int banked = round["values"]["BitsBalance"].get<int>();
  EXPECT_GT(banked, 0) << "the round earned Bits";
  EXPECT_EQ(round["autoplay"]["rounds"].size(), 1u);
  // This start plays no round, so an equal balance shows that the saved one was read back.
  nlohmann::json again = run("MainMenu", false);
  ASSERT_TRUE(again.contains("values"));
  EXPECT_EQ(again["values"]["BitsBalance"].get<int>(), banked);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dl::test
