/*
 * Loads small translation tables into Localization, from strings or from files in a temporary
 * folder, and checks lookup, fallback, placeholder formatting and language choice. Tables merge by
 * key as they load, lookups use the current language and fall back to English, and the chosen
 * language is saved through the PreferencesStore when one was passed in. Warnings are checked as
 * differences in the log's tally, so the order of calls within a test matters. The last tests put
 * unusable entries beside a good table, for both the loader and the folder check.
 */
#include "engine/platform/Localization.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TempDir.h"
#include "engine/platform/PreferencesStore.h"

namespace dl {
namespace {

// The German cell of MULTI is empty to exercise the fallback, and SCORE swaps its two placeholders
// in German, so formatting must go by number and not by position.
constexpr const char* kMain =
    "key,en,de\n"
    "LANGUAGE_NAME,English,Deutsch\n"
    "PLAY,Play,Spielen\n"
    "GREETING,\"Hello, {0}!\",\"Hallo, {0}!\"\n"
    "QUOTE,\"She said \"\"go\"\"\",\"Sie sagte \"\"los\"\"\"\n"
    "MULTI,\"line one\nline two\",\n"
    "SCORE,{0} of {1},{1} von {0}\n";
// Adds a fourth column, fr, and defines PLAY a second time. Its LANGUAGE_NAME cells for en and de
// are blank and must not wipe out the names that kMain gave.
constexpr const char* kExtra =
    "key,en,de,fr\n"
    "LANGUAGE_NAME,,,Français\n"
    "SHOP_TOAST_PURCHASE_FAILED,Purchase failed,Kauf fehlgeschlagen,Achat échoué\n"
    "PLAY,Play!,Los!,Jouer\n";

class LocalizationTest : public ::testing::Test {
 protected:
  // The a_ and b_ prefixes fix which table loads last, and so whose PLAY wins. The .txt file must
  // be passed over by its extension.
  void SetUp() override {
    prefs.openInMemory();
    test::TempDir::write(dir / "a_main.csv", kMain);
    test::TempDir::write(dir / "b_extra.csv", kExtra);
    test::TempDir::write(dir / "ignored.txt", "not,a,table");
  }
  // The tally is shared by the whole process and keeps growing, so tests take its value first and
  // compare the difference.
  int warnings() const { return log::tally().warnings; }

  test::TempDir dir;
  PreferencesStore prefs;
};

TEST_F(LocalizationTest, ParsesAndMergesTables) {
  Localization loc(&prefs);
  ASSERT_TRUE(loc.loadFolder(dir.path()));
  EXPECT_EQ(loc.currentLanguage(), "en");
  EXPECT_EQ(loc.text("GREETING"), "Hello, {0}!");
  EXPECT_EQ(loc.text("QUOTE"), "She said \"go\"");
  EXPECT_EQ(loc.text("MULTI"), "line one\nline two");
  EXPECT_EQ(loc.text("SHOP_TOAST_PURCHASE_FAILED"), "Purchase failed");
  EXPECT_EQ(loc.text("PLAY"), "Play!");  // the later file wins

  ASSERT_EQ(loc.languages().size(), 3u);
  std::vector<std::pair<std::string, std::string>> langs;
  for (const auto& l : loc.languages()) langs.emplace_back(l.code, l.displayName);
  EXPECT_EQ(langs, (std::vector<std::pair<std::string, std::string>>{
                       {"en", "English"}, {"de", "Deutsch"}, {"fr", "Français"}}));
}

TEST_F(LocalizationTest, MissingKeyShowsKeyAndWarnsOnce) {
  // Without a store there is no saved language to read and nothing to persist, so this test
  // depends on the table alone.
  Localization loc;
  loc.loadCsv(kMain, "main");
  int before = warnings();
  EXPECT_EQ(loc.text("NO_SUCH_KEY"), "NO_SUCH_KEY");
  EXPECT_EQ(loc.text("NO_SUCH_KEY"), "NO_SUCH_KEY");
  EXPECT_EQ(warnings(), before + 1);
}

TEST_F(LocalizationTest, MissingTranslationFallsBackToEnglishWarnedOnce) {
  Localization loc;
  loc.loadCsv(kMain, "main");
  loc.loadCsv(kExtra, "extra");
  ASSERT_TRUE(loc.setLanguage("fr"));
  int before = warnings();
  EXPECT_EQ(loc.text("GREETING"), "Hello, {0}!");
  EXPECT_EQ(loc.text("GREETING"), "Hello, {0}!");
  EXPECT_EQ(loc.text("PLAY"), "Jouer");
  // Three lookups give one warning: GREETING has no French text and warns the first time only,
  // while PLAY is found in French.
  EXPECT_EQ(warnings(), before + 1);
  ASSERT_TRUE(loc.setLanguage("de"));
  EXPECT_EQ(loc.text("MULTI"), "line one\nline two");  // empty cell counts as missing
}

TEST_F(LocalizationTest, FormatSubstitutesAndSurvivesMismatches) {
  Localization loc;
  loc.loadCsv(kMain, "main");
  // The rows share one Localization and must stay in this order, because a warning already given
  // for a key is not repeated. SCORE with one argument warns, so the later SCORE row with none
  // expects 0 more. GREETING warns twice, once for an extra argument and once for a missing one,
  // as these are different kinds.
  struct Case { const char* key; std::vector<std::string> args; const char* out; int warns; } cases[] = {
      {"GREETING", {"Ada"}, "Hello, Ada!", 0},
      {"SCORE", {"3", "5"}, "3 of 5", 0},
      {"SCORE", {"3"}, "3 of {1}", 1},          // missing argument stays as text
      {"GREETING", {"Ada", "extra"}, "Hello, Ada!", 1},  // extra argument
      {"GREETING", {}, "Hello, {0}!", 1},       // each kind of mismatch is warned once per key
      {"SCORE", {}, "{0} of {1}", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    int before = warnings();
    EXPECT_EQ(loc.format(c.key, c.args), c.out);
    EXPECT_EQ(warnings(), before + c.warns);
  }
  EXPECT_EQ(loc.format("SCORE", 7, std::string("x")), "7 of x");
  // Doubled braces come out as single ones, so {{0}} gives the text {0} and takes no argument. An
  // index too large for an int, a name instead of a number and a lone brace all stay as they were
  // written.
  EXPECT_EQ(loc.formatPattern("{{0}} {0} {99999999999} {a} {", {"v"}, "t"), "{0} v {99999999999} {a} {");
  loc.setLanguage("de");
  EXPECT_EQ(loc.format("SCORE", {"3", "5"}), "5 von 3");  // order follows the translation
}

TEST_F(LocalizationTest, LanguageChangeNotifiesAndPersists) {
  {
    Localization loc(&prefs);
    loc.loadFolder(dir.path());
    int notified = 0;
    Subscription sub = loc.onLanguageChanged.add([&] {
      ++notified;
      EXPECT_EQ(loc.text("PLAY"), "Los!");  // listeners see the new language
    });
    // The language moves from en to de, so the listener runs during this call. PLAY must already
    // read Los! by then, from the table loaded last.
    EXPECT_TRUE(loc.setLanguage("de"));
    EXPECT_TRUE(loc.setLanguage("de"));  // no change, no notification
    int before = warnings();
    // No table has an xx column: the call is refused with one warning, and the language, the saved
    // value and the notification count stay as they were.
    EXPECT_FALSE(loc.setLanguage("xx"));
    EXPECT_EQ(warnings(), before + 1);
    EXPECT_EQ(loc.currentLanguage(), "de");
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(prefs.getString("SelectedLanguage"), "de");
  }
  // A new object on the same store finds the saved de once its tables are loaded, with no call to
  // setLanguage.
  Localization again(&prefs);
  again.loadFolder(dir.path());
  EXPECT_EQ(again.currentLanguage(), "de");
  EXPECT_EQ(again.text("PLAY"), "Los!");
}

TEST_F(LocalizationTest, UnknownSavedLanguageKeepsDefault) {
  prefs.setString("SelectedLanguage", "tlh");
  Localization loc(&prefs);
  loc.loadFolder(dir.path());
  EXPECT_EQ(loc.currentLanguage(), "en");
}

TEST_F(LocalizationTest, BadTablesAreReportedNotFatal) {
  Localization loc;
  EXPECT_FALSE(loc.loadCsv("", "empty"));
  EXPECT_FALSE(loc.loadCsv("key\nA\n", "no languages"));
  // One table with three flaws still loads: a row with an empty key, a row with more cells than
  // the header, and a quote left open at the end. Its usable cells can be read afterwards.
  EXPECT_TRUE(loc.loadCsv("key,en\n,orphan\nOK,fine,extra\nOPEN,\"never closed", "messy"));
  EXPECT_EQ(loc.text("OK"), "fine");
  EXPECT_EQ(loc.text("OPEN"), "never closed");
  EXPECT_FALSE(loc.loadFolder(dir / "missing"));
}

}  // namespace
}  // namespace dl

namespace dl {
namespace {

TEST(LocalizationFolder, AFolderNamedLikeATableIsSkipped) {
  test::TempDir dir;
  test::TempDir::write(dir / "a_main.csv", "key,en\nPLAY,Play\n");
  // The name ends in .csv but it is a directory, so the extension alone must not decide what gets
  // read.
  std::filesystem::create_directories(dir / "b_folder.csv");
  Localization loc;
  EXPECT_TRUE(loc.loadFolder(dir.path()));  // used to throw std::ios_base::failure reading the folder
  EXPECT_EQ(loc.text("PLAY"), "Play");
  EXPECT_FALSE(loc.loadFile(dir / "b_folder.csv"));
}

TEST(LocalizationFolder, TheCheckReadsEveryTableAndReportsEachProblem) {
  test::TempDir dir;
  test::TempDir::write(dir / "good.csv", "key,en,de\nPLAY,Play,Spielen\n");
  test::TempDir::write(dir / "open.csv", "key,en\nOPEN,\"never closed\n");
  // The length is passed because the text holds zero bytes, where a plain C string would end.
  test::TempDir::write(dir / "binary.csv", std::string("key,en\n\x89PNG\r\n\x1a\n\0\0\0", 17));
  // The header line takes 7 bytes and "CAFE,caf" another 8, so the lone 0xE9 sits at offset 15,
  // counted from zero, as the message expected below says.
  test::TempDir::write(dir / "latin1.csv", "key,en\nCAFE,caf\xe9\n");
  test::TempDir::write(dir / "empty.csv", "");
  test::TempDir::write(dir / "nolang.csv", "key\nPLAY\n");
  std::filesystem::create_directories(dir / "folder.csv");
  std::vector<std::string> problems;
  EXPECT_EQ(checkLocalizationFolder(dir.path(), "localization/", problems), 6);
  auto has = [&](const std::string& text) {
    return std::any_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  std::string all;
  for (auto& p : problems) all += p + "\n";
  EXPECT_TRUE(has("localization/open.csv: unterminated quoted field starting on line 2")) << all;
  EXPECT_TRUE(has("localization/binary.csv: binary data")) << all;
  EXPECT_TRUE(has("localization/latin1.csv: binary data (not UTF-8 text at byte 15)")) << all;
  EXPECT_TRUE(has("localization/empty.csv: the table is empty")) << all;
  EXPECT_TRUE(has("localization/nolang.csv: no language columns")) << all;
  EXPECT_TRUE(has("localization/folder.csv: not a file")) << all;
  EXPECT_FALSE(has("good.csv")) << all;
  // The folder has seven entries and only good.csv is sound, so one problem is expected for each
  // of the other six.
  EXPECT_EQ(problems.size(), 6u) << all;

  Localization loc;  // the game skips the unusable tables and keeps the good one
  EXPECT_TRUE(loc.loadFolder(dir.path()));
  EXPECT_EQ(loc.text("PLAY"), "Play");
}

}  // namespace
}  // namespace dl
