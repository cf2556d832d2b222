/*
 * Exercises PreferencesStore against real SQLite files: typed reads and writes, remembered reads,
 * damaged files, locks held by other connections and a second running instance. open() either
 * works on the file, after moving a damaged one aside and starting afresh with what could be
 * saved, or returns false and leaves the store working in memory. A write refused by a lock moves
 * it to Retrying until a later write or flush gets through. Raw SQLite connections and byte edits
 * set up these states and check the file without going through the store's own memory.
 */
#include "engine/platform/PreferencesStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>
#include <tuple>

#include "TempDir.h"
#include "engine/core/Log.h"

namespace dl {
namespace {
namespace fs = std::filesystem;

// Finds files by the prefix that moved files carry; rfind with position 0 matches only at the
// start of the name. Names containing -wal are left out, so a log file moved along with its
// database does not count as a second copy.
std::vector<fs::path> damagedCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("preferences.db.damaged-", 0) == 0 &&
        e.path().filename().string().find("-wal") == std::string::npos)
      out.push_back(e.path());
  return out;
}

// Binary mode keeps the bytes exact, which the comparison of damaged copies and the page edits
// below rely on. A file that can't be opened reads as an empty string.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PreferencesStore, RoundTripsEachKind) {
  PreferencesStore s;
  s.openInMemory();
  s.setInt("coins", -42);
  s.setFloat("exp", 12.5f);
  // Quotes, a non-ASCII letter and SQL text must come back unchanged, so the value has to be
  // handled as data and not become part of a statement.
  s.setString("name", "Zoë, \"the\" 'dash'; DROP TABLE prefs;--");
  EXPECT_EQ(s.getInt("coins"), -42);
  EXPECT_FLOAT_EQ(s.getFloat("exp"), 12.5f);
  EXPECT_EQ(s.getString("name"), "Zoë, \"the\" 'dash'; DROP TABLE prefs;--");
  s.setInt("coins", 7);  // overwrite
  EXPECT_EQ(s.getInt("coins"), 7);
  s.setString("coins", "now text");  // overwrite with another kind
  EXPECT_EQ(s.getString("coins"), "now text");
  // The key now holds text, so the int read gives the caller's default; nothing of the earlier 7
  // may remain.
  EXPECT_EQ(s.getInt("coins", -1), -1);
}

TEST(PreferencesStore, MissingKeysGiveDefaults) {
  PreferencesStore s;
  s.openInMemory();
  EXPECT_FALSE(s.hasKey("nothing"));
  EXPECT_EQ(s.getInt("nothing", 5), 5);
  EXPECT_FLOAT_EQ(s.getFloat("nothing", 1.5f), 1.5f);
  EXPECT_EQ(s.getString("nothing", "dflt"), "dflt");
  s.setInt("", 3);  // an empty key is a key like any other
  EXPECT_TRUE(s.hasKey(""));
  EXPECT_FALSE(s.hasKey("nothing"));
}

TEST(PreferencesStore, CrossKindReads) {
  PreferencesStore s;
  s.openInMemory();
  s.setFloat("f", -2.9f);
  s.setInt("i", 3);
  s.setString("t", "12");
  // Far beyond the range of int, so the int read must clamp to 2147483647, while the float read
  // still returns the stored value.
  s.setFloat("huge", 1e20f);
  s.setFloat("nan", std::nanf(""));
  struct Case { const char* key; int asInt; float asFloat; const char* asText; } cases[] = {
      {"f", -2, -2.9f, "d"},       // int read truncates towards zero
      {"i", 3, 3.0f, "d"},
      {"t", -1, -1.0f, "12"},      // text never turns into a number
      {"huge", 2147483647, 1e20f, "d"},
      {"nan", -1, -1.0f, "d"},     // NaN is stored as "no number"
  };
  // The defaults -1 and "d" are none of the stored values, so a result equal to one of them shows
  // that the read fell back. Numbers read as text fall back too: 3 gives "d", not "3".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.getInt(c.key, -1), c.asInt);
    EXPECT_FLOAT_EQ(s.getFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(s.getString(c.key, "d"), c.asText);
  }
}

TEST(PreferencesStore, BoolStoredAsIntReadsNonZeroAsTrue) {
  PreferencesStore s;
  s.openInMemory();
  // Each default is the opposite of the expected answer (0 for the stored 7, 1 for the stored 0),
  // so falling back to it would fail the check.
  s.setInt("flag", 7);
  EXPECT_TRUE(s.getInt("flag", 0) != 0);
  s.setInt("flag", 0);
  EXPECT_FALSE(s.getInt("flag", 1) != 0);
  EXPECT_TRUE(s.hasKey("flag"));
}

TEST(PreferencesStore, EraseAllAndErase) {
  PreferencesStore s;
  s.openInMemory();
  s.setInt("a", 1);
  s.setString("b", "x");
  s.erase("a");
  EXPECT_FALSE(s.hasKey("a"));
  EXPECT_TRUE(s.hasKey("b"));
  s.eraseAll();
  EXPECT_FALSE(s.hasKey("b"));
  s.setInt("a", 2);  // still usable afterwards
  EXPECT_EQ(s.getInt("a"), 2);
}

// Reads are remembered (the round asks for the same saved values every frame): each change must show.
TEST(PreferencesStore, RememberedReadsFollowEveryChange) {
  test::TempDir dir;
  PreferencesStore s;
  ASSERT_TRUE(s.open(dir / "a.db"));
  // The default of this call must not be what is remembered: after the erase below, the same key
  // has to give -1 and not 7.
  EXPECT_EQ(s.getInt("coins", 7), 7);  // remembered as missing
  s.setInt("coins", 40);
  EXPECT_EQ(s.getInt("coins"), 40);
  s.setFloat("coins", 2.5f);
  EXPECT_FLOAT_EQ(s.getFloat("coins"), 2.5f);
  s.erase("coins");
  EXPECT_EQ(s.getInt("coins", -1), -1);
  s.setString("name", "Ada");
  EXPECT_EQ(s.getString("name"), "Ada");
  s.eraseAll();
  EXPECT_FALSE(s.hasKey("name"));
  s.setInt("only-in-a", 1);
  EXPECT_EQ(s.getInt("only-in-a"), 1);
  ASSERT_TRUE(s.open(dir / "b.db"));  // another file: nothing of the first one's answers
  EXPECT_FALSE(s.hasKey("only-in-a"));
  s.openInMemory();
  EXPECT_FALSE(s.hasKey("only-in-a"));
}

TEST(PreferencesStore, ReopeningAGoodFileKeepsValues) {
  test::TempDir dir;
  fs::path file = dir / "nested/deeper/preferences.db";  // folders are created
  {
    // The inner scope destroys this store before the next one opens the file; a store still
    // holding it would make the second open return false.
    PreferencesStore s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.mode(), PreferencesStore::Mode::File);
    s.setInt("rank", 12);
    s.setFloat("exp", 0.25f);
    s.setString("player", "Ada");
  }
  PreferencesStore s;
  ASSERT_TRUE(s.open(file));
  EXPECT_EQ(s.getInt("rank"), 12);
  EXPECT_FLOAT_EQ(s.getFloat("exp"), 0.25f);
  EXPECT_EQ(s.getString("player"), "Ada");
  EXPECT_TRUE(s.movedAsidePath().empty());
  EXPECT_TRUE(damagedCopies(file.parent_path()).empty());
}

TEST(PreferencesStore, WritesAreVisibleToASecondConnectionAtOnce) {
  test::TempDir dir;
  PreferencesStore writer;
  ASSERT_TRUE(writer.open(dir / "preferences.db"));
  writer.setInt("coins", 99);
  // Another process reading the file (a second instance of the game reads it the same way).
  sqlite3* reader = nullptr;
  // The writer stays open here, so the value has to be committed by setInt itself and not by a
  // flush or by closing.
  ASSERT_EQ(sqlite3_open_v2((dir / "preferences.db").c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key = 'coins'", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 99);
  sqlite3_finalize(st);
  sqlite3_close(reader);
}

// Builds a damaged file of each kind; the store must move it aside, keep the copy and start afresh.
struct DamageCase {
  const char* name;
  // Writes a damaged file at the given path, before a store has opened it.
  void (*make)(const fs::path&);
};

// The content has no SQLite header, so it can't be read as a database from its first bytes on.
void garbage(const fs::path& p) { test::TempDir::write(p, std::string(3000, '\x5a') + "not a database at all"); }

// A perfectly valid SQLite file whose prefs table has the columns a and b. An integrity check
// alone would pass it, so the store must also notice that the table is not its own.
void foreignTable(const fs::path& p) {
  sqlite3* db = nullptr;
  sqlite3_open(p.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Damage behind a valid header and the expected table layout. 400 rows with 200 characters each
// make about 80 KB of values, enough to spread over many pages.
void brokenPages(const fs::path& p) {
  sqlite3* db = nullptr;
  sqlite3_open(p.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);", nullptr,
               nullptr, nullptr);
  // One transaction for all rows, as a commit to disk for each insert would be slow.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int i = 0; i < 400; ++i) {
    std::string sql = "INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', 2, '" + std::string(200, 'v') + "');";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  // Keep the valid header page, scribble over the b-tree pages behind it.
  std::string bytes = readAll(p);
  // 4096 is SQLite's default page size, so the loop starts at page 2 and page 1 keeps the header
  // and the schema. Overwriting every seventh byte reaches every later page.
  for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = char(0xA5 ^ (i & 0xff));
  test::TempDir::write(p, bytes);
}

class PreferencesDamage : public ::testing::TestWithParam<DamageCase> {};

// Runs once for each kind of damage. The error must name both the original path and the new one,
// so that a player or a log reader can find the copy.
TEST_P(PreferencesDamage, MovesTheFileAsideAndStartsFresh) {
  test::TempDir dir;
  fs::path file = dir / "preferences.db";
  GetParam().make(file);
  // Read before open() touches the file, for the comparison with the copy moved aside.
  std::string original = readAll(file);
  int errorsBefore = log::tally().errors;

  PreferencesStore s;
  ASSERT_TRUE(s.open(file));
  EXPECT_EQ(s.mode(), PreferencesStore::Mode::File);
  EXPECT_GT(log::tally().errors, errorsBefore);
  const std::string& msg = log::tally().lastErrors.back();
  EXPECT_NE(msg.find(file.string()), std::string::npos) << msg;
  EXPECT_NE(msg.find(s.movedAsidePath().string()), std::string::npos) << msg;

  auto copies = damagedCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0], s.movedAsidePath());
  EXPECT_EQ(readAll(copies[0]), original);  // the damaged bytes are kept as they were

  s.setInt("coins", 5);
  s.close();
  // Opening again shows that the replacement is a sound file: the value is there and nothing more
  // is moved aside.
  PreferencesStore again;
  ASSERT_TRUE(again.open(file));
  EXPECT_EQ(again.getInt("coins"), 5);
  EXPECT_TRUE(again.movedAsidePath().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreferencesDamage,
                         ::testing::Values(DamageCase{"garbage", garbage}, DamageCase{"foreignTable", foreignTable},
                                           DamageCase{"brokenPages", brokenPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesStore, SecondDamagedFileGetsItsOwnName) {
  test::TempDir dir;
  fs::path file = dir / "preferences.db";
  // Each pass overwrites the fresh file left by the one before. The passes follow each other
  // closely, so the second copy's name must differ even when little time has passed, or it would
  // replace the first copy.
  for (int i = 0; i < 2; ++i) {
    garbage(file);
    PreferencesStore s;
    s.open(file);
  }
  EXPECT_EQ(damagedCopies(dir.path()).size(), 2u);
}

TEST(PreferencesStore, UnwritableFolderFallsBackToMemory) {
  test::TempDir dir;
  // A regular file in the path makes creating the folder fail for every user, whereas folder
  // permissions would not stop root.
  test::TempDir::write(dir / "blocker", "a file where a folder should be");
  int errorsBefore = log::tally().errors;
  PreferencesStore s;
  EXPECT_FALSE(s.open(dir / "blocker/sub/preferences.db"));
  EXPECT_EQ(s.mode(), PreferencesStore::Mode::MemoryFallback);
  EXPECT_GT(log::tally().errors, errorsBefore);
  s.setInt("coins", 3);
  EXPECT_EQ(s.getInt("coins"), 3);
  EXPECT_EQ(readAll(dir / "blocker"), "a file where a folder should be");
}

TEST(PreferencesStore, WriteBeforeOpenIsKeptInMemory) {
  PreferencesStore s;
  // A read before open() just gives the default; it is the write after it that must find a place
  // in memory.
  EXPECT_EQ(s.getInt("a", 4), 4);
  s.setInt("a", 1);
  EXPECT_EQ(s.mode(), PreferencesStore::Mode::MemoryFallback);
  EXPECT_EQ(s.getInt("a"), 1);
}

}  // namespace
}  // namespace dl

namespace dl {
namespace {
namespace fs = std::filesystem;

// A raw connection from "another process" (SQLite locks connections of one process against each other
// like those of two).
struct OtherWriter {
  sqlite3* db = nullptr;
  explicit OtherWriter(const fs::path& file) { sqlite3_open(file.c_str(), &db); }
  // Closing the connection rolls back a transaction still open and so releases its lock, also when
  // a failed assertion leaves the test early.
  ~OtherWriter() { sqlite3_close(db); }
  // No busy timeout is set on this connection, so a statement that meets a lock returns false at
  // once instead of waiting.
  bool exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  std::string value(const char* key) {
    sqlite3_stmt* st = nullptr;
    std::string out = "<none>";
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
  }
};

TEST(PreferencesStore, AWriteRefusedByALockIsKeptAndWrittenBackOnceTheFileAcceptsIt) {
  test::TempDir dir;
  fs::path file = dir / "preferences.db";
  PreferencesStore s;
  ASSERT_TRUE(s.open(file));
  // These two reach the file before the lock is taken: one must survive the retry untouched, the
  // other gives the refused erase a real row to remove.
  s.setInt("untouched", 7);
  s.setInt("erased", 1);
  {
    OtherWriter other(file);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));  // holds the write lock, as a backup tool might
    s.setInt("highScore", 1200);
    EXPECT_EQ(s.mode(), PreferencesStore::Mode::Retrying);
    s.setString("name", "ADA");
    s.erase("erased");
    EXPECT_EQ(s.getInt("highScore"), 1200);  // the run goes on with the values in memory
    EXPECT_EQ(s.getInt("untouched"), 7);
    // Counts the changed keys highScore, name and erased. An erase has to be remembered like a
    // write, or the row would come back with the next open.
    EXPECT_EQ(s.unsavedCount(), 3u);
    EXPECT_FALSE(s.flush(200)) << "the lock is still held";
    EXPECT_TRUE(s.savesFailed());
    ASSERT_TRUE(other.exec("COMMIT"));
  }
  // The lock is gone, so a single attempt without waiting is enough to write all three changes
  // back.
  EXPECT_TRUE(s.flush(0));
  EXPECT_EQ(s.mode(), PreferencesStore::Mode::File);
  EXPECT_EQ(s.unsavedCount(), 0u);
  s.setInt("later", 3);  // straight to the file again
  // The check reads through its own connection, because s could answer from memory even if the
  // file had been missed.
  OtherWriter check(file);
  EXPECT_EQ(check.value("highScore"), "1200");
  EXPECT_EQ(check.value("name"), "ADA");
  EXPECT_EQ(check.value("untouched"), "7");
  EXPECT_EQ(check.value("erased"), "<none>");
  EXPECT_EQ(check.value("later"), "3");
}

TEST(PreferencesStore, LaterWritesRetryTheFileAndCloseReportsWhatItCouldNotSave) {
  test::TempDir dir;
  fs::path file = dir / "preferences.db";
  {
    PreferencesStore s;
    ASSERT_TRUE(s.open(file));
    OtherWriter other(file);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    s.setInt("coins", 1);
    ASSERT_EQ(s.mode(), PreferencesStore::Mode::Retrying);
    ASSERT_TRUE(other.exec("COMMIT"));
    // Retries are spaced out, so a write made right after the COMMIT might stay in memory. The
    // pause has to be longer than the store's gap between two attempts; if that gap grows, this
    // must grow too.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the next retry is due
    s.setInt("coins", 2);  // this write finds the file free and takes the earlier one with it
    EXPECT_EQ(s.mode(), PreferencesStore::Mode::File);
    EXPECT_EQ(other.value("coins"), "2");
  }
  PreferencesStore s;
  ASSERT_TRUE(s.open(file));
  OtherWriter other(file);
  ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
  s.setInt("coins", 3);
  // Taken after the refused write, so only errors logged by close() itself count below.
  int errors = log::tally().errors;
  EXPECT_FALSE(s.close()) << "the lock outlived the run: the write is reported lost";
  EXPECT_GT(log::tally().errors, errors);
  EXPECT_NE(log::tally().lastErrors.back().find("could not be written"), std::string::npos);
  // The lock is released only after close() has given up. The file must still hold 2 from the
  // first part, as the 3 was reported lost.
  other.exec("COMMIT");
  EXPECT_EQ(other.value("coins"), "2");
}

TEST(PreferencesStore, ASecondInstanceReadsTheSavesButKeepsItsChangesInMemory) {
  test::TempDir dir;
  fs::path file = dir / "preferences.db";
  PreferencesStore first;
  ASSERT_TRUE(first.open(file));
  first.setInt("Bits", 1085);
  int errors = log::tally().errors;
  PreferencesStore second;
  // False means that changes won't be saved, not that the store is empty: the values already in
  // the file are still loaded, as the read of 1085 shows.
  EXPECT_FALSE(second.open(file));
  EXPECT_TRUE(second.heldByAnotherInstance());
  EXPECT_EQ(second.mode(), PreferencesStore::Mode::MemoryFallback);
  EXPECT_GT(log::tally().errors, errors);
  EXPECT_NE(log::tally().lastErrors.back().find("another running instance"), std::string::npos);
  EXPECT_EQ(second.getInt("Bits"), 1085);
  second.setInt("Bits", 5);  // never reaches the file
  first.setInt("Bits", 1100);
  EXPECT_EQ(first.getInt("Bits"), 1100);
  // Its 5 was never saved, so close() reports the loss. The first store's 1100 must be what the
  // third one finds.
  EXPECT_FALSE(second.close());
  first.close();
  PreferencesStore third;  // the folder is free again once the first is gone
  ASSERT_TRUE(third.open(file));
  EXPECT_FALSE(third.heldByAnotherInstance());
  EXPECT_EQ(third.getInt("Bits"), 1100);
}

// A file with 303 entries, one page of it overwritten: the store moves it aside and keeps every entry
// that still reads.
struct PageDamage {
  const char* name;
  const char* btree;      // which b-tree's page is broken
  const char* pageType;   // "leaf" or "internal"
  bool losesItsRows;      // the rows on a broken table leaf are gone; an index page loses nothing
};

// Each run breaks one whole page, chosen by b-tree and page type from the parameter.
class PreferencesSalvage : public ::testing::TestWithParam<PageDamage> {};

TEST_P(PreferencesSalvage, KeepsEveryRowThatStillReads) {
  test::TempDir dir;
  fs::path file = dir / "preferences.db";
  // Divisible by three, so the loop below stores 101 entries of each kind: ints, floats and
  // strings. The 150-character strings spread the table over several pages.
  constexpr int kRows = 303;
  {
    PreferencesStore s;
    ASSERT_TRUE(s.open(file));
    for (int i = 0; i < kRows; ++i) {
      std::string key = "key" + std::to_string(i);
      if (i % 3 == 0) s.setInt(key, i);
      else if (i % 3 == 1) s.setFloat(key, float(i) + 0.5f);
      else s.setString(key, std::string(150, char('a' + i % 26)));
    }
  }
  // The page number says which bytes to overwrite. The cell count says how many entries that
  // costs, since each cell on a table leaf is one row.
  int page = 0, cells = 0;
  {
    // The store above is closed by now, and this connection closes at the end of its scope, so no
    // connection is open while the file's bytes are read and replaced.
    OtherWriter raw(file);
    sqlite3_stmt* st = nullptr;
    // dbstat is SQLite's virtual table that lists the pages of each b-tree with their type and
    // cell count. It exists only in builds with that option, and without it the prepare below
    // fails the test.
    std::string sql = std::string("SELECT pageno, ncell FROM dbstat WHERE name = '") + GetParam().btree + "' AND pagetype = '" +
                      GetParam().pageType + "' ORDER BY pageno";
    ASSERT_EQ(sqlite3_prepare_v2(raw.db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    std::vector<std::pair<int, int>> pages;
    while (sqlite3_step(st) == SQLITE_ROW) pages.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1)});
    sqlite3_finalize(st);
    // A b-tree that fits on one page has no internal pages, so there would be nothing to break for
    // that case.
    if (pages.empty()) GTEST_SKIP() << "no such page in this file";
    // Takes the middle one of the matching pages, so entries on both sides of the damage have to
    // be found where there are several.
    std::tie(page, cells) = pages[pages.size() / 2];
  }
  std::string bytes = readAll(file);
  // SQLite numbers pages from 1, so page 5 covers bytes 16384 to 20479. The page size of 4096 is
  // assumed here and must match the store's files.
  for (size_t i = size_t(page - 1) * 4096; i < size_t(page) * 4096 && i < bytes.size(); ++i) bytes[i] = char(0xA5 ^ (i & 0x3f));
  test::TempDir::write(file, bytes);

  PreferencesStore s;
  ASSERT_TRUE(s.open(file));
  ASSERT_FALSE(s.movedAsidePath().empty()) << "the damage was noticed";
  int kept = 0;
  for (int i = 0; i < kRows; ++i) {
    std::string key = "key" + std::to_string(i);
    // A missing key is only counted as lost. A key that is present must have its exact value, so
    // salvage may drop an entry but not alter it.
    if (!s.hasKey(key)) continue;
    ++kept;
    SCOPED_TRACE(key);
    if (i % 3 == 0) EXPECT_EQ(s.getInt(key, -1), i);
    else if (i % 3 == 1) EXPECT_FLOAT_EQ(s.getFloat(key, -1), float(i) + 0.5f);
    else EXPECT_EQ(s.getString(key), std::string(150, char('a' + i % 26)));
  }
  // The index only repeats keys that the table holds, so breaking it must cost nothing. A broken
  // table leaf costs exactly its cells: with 40 cells, 263 of 303 remain. For an internal table
  // page no exact number is required, only that the message below agrees with the count.
  if (!GetParam().losesItsRows) {
    EXPECT_EQ(kept, kRows);
  } else if (std::string(GetParam().pageType) == "leaf") {
    EXPECT_EQ(kept, kRows - cells);  // that page's rows, no more
  }
  // The logged numbers must match what was counted through hasKey, for example 263 entries kept
  // and 40 lost.
  std::string expected = "with the " + std::to_string(kept) + " entries that still read (" +
                         std::to_string(kRows - kept) + " lost)";
  EXPECT_NE(log::tally().lastErrors.back().find(expected), std::string::npos) << log::tally().lastErrors.back();
}

// One key byte changed inside the key index: its b-tree stays well formed (quick_check passes), but a
// lookup of that key finds nothing, so a wallet would read as 0 and be saved over (found by fuzzing).
TEST(PreferencesStore, AKeyIndexThatDisagreesWithItsTableIsDamage) {
  test::TempDir dir;
  fs::path file = dir / "preferences.db";
  {
    PreferencesStore s;
    ASSERT_TRUE(s.open(file));
    // Each value is 1000 plus the number in its key, so a value returned for the wrong key would
    // show.
    for (int i = 0; i < 50; ++i) s.setInt("wallet" + std::to_string(i), 1000 + i);
  }
  std::string bytes = readAll(file);
  // The search from the end finds the last copy of the key and the check below finds an earlier
  // one, which shows that the edit touches only one of two.
  size_t at = bytes.rfind("wallet42");  // the index's copy of the key follows the table's
  ASSERT_NE(at, std::string::npos);
  ASSERT_NE(bytes.find("wallet42"), at) << "the key is in the table and in the index";
  // Offset 6 is the 4 of wallet42, right after the six letters. The length stays the same, so no
  // other byte of the page has to change.
  bytes[at + 6] = '9';  // "wallet92" in the index only; the page stays well formed
  test::TempDir::write(file, bytes);

  PreferencesStore s;
  ASSERT_TRUE(s.open(file));
  EXPECT_FALSE(s.movedAsidePath().empty());
  // The value comes from the table row, which still has the right key, and the reopened store must
  // find it by that key again.
  EXPECT_EQ(s.getInt("wallet42", -1), 1042);
  EXPECT_EQ(s.getInt("wallet7", -1), 1007);
  EXPECT_FALSE(s.hasKey("wallet92")) << "the index's damaged copy of a key is not a key";
}

// sqlite_autoindex_prefs_1 is the name SQLite gives to the index behind the table's primary key.
// The last field is true for table pages only, as their rows exist nowhere else.
INSTANTIATE_TEST_SUITE_P(Pages, PreferencesSalvage,
                         ::testing::Values(PageDamage{"indexLeaf", "sqlite_autoindex_prefs_1", "leaf", false},
                                           PageDamage{"indexInterior", "sqlite_autoindex_prefs_1", "internal", false},
                                           PageDamage{"tableLeaf", "prefs", "leaf", true},
                                           PageDamage{"tableInterior", "prefs", "internal", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dl
