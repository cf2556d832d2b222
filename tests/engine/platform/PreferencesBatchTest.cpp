// Writes saved together: a batch reaches the file whole or not at all, also when the process dies in
// the middle of it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "engine/platform/PreferencesStore.h"

namespace dl {
namespace {

// What another reader of the file sees (committed rows only).
int fileInt(const std::filesystem::path& db, const char* key, int def = -1) {
  sqlite3* c = nullptr;
  int out = def;
  if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(c);
  return out;
}

TEST(PreferencesBatch, CommitsTogetherAtTheOutermostEnd) {
  test::TempDir dir;
  const auto db = dir / "preferences.db";
  PreferencesStore s;
  ASSERT_TRUE(s.open(db));
  s.setInt("Bits", 10);
  s.beginBatch();
  s.setInt("Bits", 510);
  s.beginBatch();  // nested: nothing commits at its end
  s.setInt("IAP.Granted.t1", 1);
  s.endBatch();
  EXPECT_EQ(s.getInt("Bits"), 510);  // this store reads its own writes at once
  EXPECT_EQ(fileInt(db, "Bits"), 10);
  EXPECT_EQ(fileInt(db, "IAP.Granted.t1"), -1);
  s.endBatch();
  EXPECT_EQ(fileInt(db, "Bits"), 510);
  EXPECT_EQ(fileInt(db, "IAP.Granted.t1"), 1);
  EXPECT_TRUE(s.flush());
}

TEST(PreferencesBatch, AProcessKilledInsideABatchKeepsNoneOfIt) {
  test::TempDir dir;
  const auto db = dir / "preferences.db";
  {
    PreferencesStore s;
    ASSERT_TRUE(s.open(db));
    s.setInt("Bits", 10);
    ASSERT_TRUE(s.close());
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferencesStore s;
    if (!s.open(db)) _exit(3);
    s.beginBatch();
    s.setInt("Bits", 510);
    s.setInt("IAP.Granted.t1", 1);
    _exit(0);  // dies before the batch ends: no destructor, no commit
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  PreferencesStore s;
  ASSERT_TRUE(s.open(db));
  EXPECT_EQ(s.getInt("Bits"), 10);
  EXPECT_FALSE(s.hasKey("IAP.Granted.t1"));
}

TEST(PreferencesBatch, InMemoryStoresTakeBatchesAsPlainWrites) {
  PreferencesStore s;
  s.openInMemory();
  s.beginBatch();
  s.setInt("a", 1);
  s.erase("a");
  s.setString("b", "x");
  s.endBatch();
  s.endBatch();  // an end without a begin is ignored
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_EQ(s.getString("b"), "x");
}

}  // namespace
}  // namespace dl
