// Persisted values: the store is written at once, reads fall back to the default, LatestValue re-reads.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/PreferencesStore.h"
#include "game/HelperScripts/Values/IntVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "tests/game/values/ValuesTestSupport.h"

namespace dl::test {
namespace {

// Drives the PlayerPref variables against an in-memory store and, in two tests, against a real
// SQLite store behind an adapter. The fixture installs its store with setPrefs before each test
// body runs, so a variable needs only an ID to read and write there. A write goes to the store
// before the change callbacks run, while LatestValue goes back to the store and refreshes the
// value held in the variable. The SQLite tests make their own engine, install the adapter before
// any variable is used and detach it before that adapter goes out of scope.
class PersistedValues : public ::testing::Test {
 protected:
  void SetUp() override { setPrefs(engine, &store); }
  Engine engine;  // the persisted values read and write through its game preferences
  MemoryPrefs store;
};

TEST_F(PersistedValues, BoolReadsAnyNonZeroAsTrueAndWritesZeroOrOne) {
  PlayerPrefBoolVariable b;
  b.ID = "flag";
  store.setInt("flag", 7);
  EXPECT_TRUE(b.LatestValue());
  b.SetValue(false);
  // The fallback of -1 matches neither 0 nor 1, so a missing entry could not pass for a written
  // one.
  EXPECT_EQ(store.getInt("flag", -1), 0);
  b.SetValue(true);
  EXPECT_EQ(store.getInt("flag", -1), 1);
}

TEST_F(PersistedValues, MissingEntryReadsAsDefault) {
  PlayerPrefIntVariable i;
  i.ID = "coins";
  i.defaultValue = 25;
  PlayerPrefStringVariable s;
  s.ID = "name";
  s.defaultValue = "PLAYER";
  PlayerPrefFloatVariable f;
  f.ID = "exp";
  f.defaultValue = 1.5f;
  EXPECT_EQ(i.LatestValue(), 25);
  EXPECT_EQ(s.LatestValue(), "PLAYER");
  EXPECT_FLOAT_EQ(f.LatestValue(), 1.5f);
  EXPECT_EQ(store.size(), 0u);  // reading writes nothing
}

TEST_F(PersistedValues, WritesStoreFirstThenFire) {
  PlayerPrefIntVariable i;
  i.ID = "rank";
  std::vector<int> storedWhenFired;
  // The callback reads the store, not the variable, so it shows what was already persisted when it
  // ran; firing before the first write would record -99.
  auto sub = i.OnValueChangedCallbacks.add([&] { storedWhenFired.push_back(store.getInt("rank", -99)); });

  // The steps run in order on one variable, so each builds on the last: 4, 4 again, 4 + 3 = 7,
  // then the default 0.
  struct Step { std::function<void()> op; int stored; };
  std::vector<Step> steps = {
      {[&] { i.SetValue(4); }, 4},
      {[&] { i.SetValue(4); }, 4},  // unchanged: fires all the same
      {[&] { i.Add(3); }, 7},
      {[&] { i.Reset(); }, 0},      // the default is written, not deleted
  };
  for (auto& s : steps) {
    s.op();
    EXPECT_EQ(storedWhenFired.back(), s.stored);
  }
  // If the unchanged write did not fire, back() would still show the 4 from the first step; only
  // the count of four reveals it.
  EXPECT_EQ(storedWhenFired.size(), steps.size());
  EXPECT_TRUE(store.hasKey("rank"));
}

TEST_F(PersistedValues, ResetOnDefaultZeroStoresZeroAndFiresTheBoundList) {
  auto p = prefixed(R"([
    {"type": "IntVariable", "name": "$Heard"},
    {"type": "PlayerPrefIntVariable", "name": "$Kills", "ID": "$kills",
     "OnValueChanged": [{"target": "@$Heard", "method": "Add", "arg": 1}]}
  ])");
  loadAssets(engine, p.text);
  auto* kills = engine.system<AssetDatabase>().get<PlayerPrefIntVariable>(p.name("Kills"));
  // The value and the default are both 0 here, yet Reset must still create the entry and notify.
  kills->Reset();
  EXPECT_TRUE(store.hasKey(p.name("kills")));
  EXPECT_EQ(store.getInt(p.name("kills"), -1), 0);
  // Heard starts at 0 and gains 1 per firing, so 1 means the list ran exactly once.
  EXPECT_EQ(engine.system<AssetDatabase>().get<IntVariable>(p.name("Heard"))->value, 1);
}

TEST_F(PersistedValues, AddMinusOneOnZeroStoresMinusOne) {
  PlayerPrefIntVariable i;
  i.ID = "points";
  i.Add(-1);
  EXPECT_EQ(store.getInt("points", 0), -1);
}

TEST_F(PersistedValues, AddSaturatesAtTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The first case would reach 2147483680, which is 33 above the largest int, so it stops at
  // 2147483647; the fourth would land 7 below the smallest and stops there.
  struct Case { int start; int amount; int stored; } cases[] = {
      {2147483640, 40, kMax},  // a full wallet stays full instead of wrapping negative
      {kMax, 1, kMax},
      {kMax, kMax, kMax},
      {kMin + 3, -10, kMin},
      {kMax, -1, kMax - 1},
      {0, -1, -1},  // below zero is not clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.amount));
    PlayerPrefIntVariable wallet;
    wallet.ID = "wallet";
    // All cases share one key, so this write replaces what the previous case left in the store.
    wallet.SetValue(c.start);
    wallet.Add(c.amount);
    EXPECT_EQ(wallet.value, c.stored);
    EXPECT_EQ(store.getInt("wallet", 0), c.stored);
  }
}

TEST(PersistedValuesOnSqlite, AStoredValueAboveTheIntRangeReadsClampedAndAddsWithoutOverflow) {
  Engine engine;
  // The process id keeps test runs at the same time apart, and the remove clears a file left by an
  // earlier run.
  auto file = std::filesystem::temp_directory_path() / ("dl-wallet-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(file);
  {
    PreferencesStore s;
    ASSERT_TRUE(s.open(file));
    // The row must exist first: an UPDATE that matches no row still returns SQLITE_OK and changes
    // nothing.
    s.setInt("Bits", 1);
  }
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  // 3000000000 does not fit in an int, so it is written with plain SQL instead of through setInt.
  ASSERT_EQ(sqlite3_exec(raw, "UPDATE prefs SET value = 3000000000 WHERE key = 'Bits'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  {
    PreferencesStore s;
    ASSERT_TRUE(s.open(file));
    PreferencesStorePrefs adapter(s);
    setPrefs(engine, &adapter);
    PlayerPrefIntVariable bits;
    bits.ID = "Bits";
    EXPECT_EQ(bits.LatestValue(), std::numeric_limits<int>::max());
    // The addition starts from the clamped maximum, so adding 40 leaves it there.
    bits.Add(40);
    // The adapter and the store end with this block, so the engine must let go of them first.
    setPrefs(engine, nullptr);
    EXPECT_EQ(s.getInt("Bits"), std::numeric_limits<int>::max());
  }
  // Removing a path that does not exist is no error, so side files that may be absent can be
  // listed.
  for (const char* suffix : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(file.string() + suffix);
}

TEST_F(PersistedValues, TwoAssetsWithOneKeyStayStaleUntilReRead) {
  PlayerPrefIntVariable a, b;
  a.ID = b.ID = "shared";
  a.Load();
  b.Load();
  a.SetValue(10);
  // Writing through a changes the store but not other variables with the same key, so b keeps the
  // 0 from its own Load until LatestValue fetches the 10.
  EXPECT_EQ(b.value, 0);
  EXPECT_EQ(b.LatestValue(), 10);
  EXPECT_EQ(b.value, 10);
}

TEST_F(PersistedValues, LoadedAssetsTakeTheirNameAsIdAndLoadAtOnce) {
  auto p = prefixed("");
  // These entries must be stored before loadAssets, because the assets read their values while
  // loading; Coins then gets 40, not its default 5.
  store.setInt(p.name("Unlocked"), 1);
  store.setString(p.name("Player"), "ADA");
  store.setInt(p.name("Coins"), 40);
  loadAssets(engine, p.apply(R"([
    {"type": "PlayerPrefBoolVariable", "name": "$Unlocked"},
    {"type": "PlayerPrefStringVariable", "name": "$Player", "defaultValue": "NONE"},
    {"type": "PlayerPrefIntVariable", "name": "$Coins", "defaultValue": 5},
    {"type": "PlayerPrefIntVariable", "name": "$Keyed", "ID": "$custom", "defaultValue": 5},
    {"type": "PlayerPrefFloatVariable", "name": "$Exp", "defaultValue": 1}
  ])"));
  auto& db = engine.system<AssetDatabase>();
  EXPECT_EQ(db.get<PlayerPrefBoolVariable>(p.name("Unlocked"))->ID, p.name("Unlocked"));
  EXPECT_TRUE(db.get<PlayerPrefBoolVariable>(p.name("Unlocked"))->value);
  EXPECT_EQ(db.get<PlayerPrefStringVariable>(p.name("Player"))->value, "ADA");
  EXPECT_EQ(db.get<PlayerPrefIntVariable>(p.name("Coins"))->value, 40);
  EXPECT_EQ(db.get<PlayerPrefIntVariable>(p.name("Keyed"))->ID, p.name("custom"));
  // Nothing is stored under the custom key, so the default applies.
  EXPECT_EQ(db.get<PlayerPrefIntVariable>(p.name("Keyed"))->value, 5);
  EXPECT_EQ(db.get<PlayerPrefFloatVariable>(p.name("Exp"))->ID, "");  // the float kind takes no default key
}

TEST(PersistedValuesOnSqlite, AdapterWritesThroughToTheStore) {
  Engine engine;
  PreferencesStore sqlite;
  sqlite.openInMemory();
  PreferencesStorePrefs adapter(sqlite);
  setPrefs(engine, &adapter);
  PlayerPrefIntVariable i;
  i.ID = "highScore";
  i.SetValue(1200);
  PlayerPrefBoolVariable b;
  b.ID = "sound";
  b.SetValue(true);
  PlayerPrefStringVariable s;
  s.ID = "name";
  s.SetValue("ADA");
  PlayerPrefFloatVariable f;
  f.ID = "exp";
  f.SetValue(0.25f);
  // With the adapter detached, the checks below ask the SQLite store itself.
  setPrefs(engine, nullptr);
  EXPECT_EQ(sqlite.getInt("highScore", 0), 1200);
  EXPECT_EQ(sqlite.getInt("sound", 0), 1);
  EXPECT_EQ(sqlite.getString("name", ""), "ADA");
  EXPECT_FLOAT_EQ(sqlite.getFloat("exp", 0), 0.25f);
}

}  // namespace
}  // namespace dl::test
