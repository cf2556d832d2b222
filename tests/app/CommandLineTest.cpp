// The dashline executable's command line and outputs: every bad value is refused (exit 2), every
// output that cannot be written, input that cannot be read or scene that does not exist fails the run
// (exit 1), and a project file of the wrong shape stops the boot with its path named.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "engine/platform/PreferencesStore.h"
#include "tests/app/AppRun.h"
#include "tests/engine/platform/TempDir.h"

namespace {
namespace fs = std::filesystem;
using dl::test::runDashline;

// One run of the executable and what it must give. The arguments go in unquoted, because
// runDashline quotes them for the shell. The text in says is matched as a substring of stdout and
// stderr together, so a row can pin the telling part of a message and leave the rest free to
// change.
struct Case {
  std::vector<std::string> args;
  int status;
  std::string says;  // a piece of the message
};

// Starts a new process for each row and checks it with EXPECT, so a failing row does not hide the
// rows after it. The trace holds the command line, which identifies the row in a failure message.
void runCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    std::string line;
    // An empty argument is shown as a pair of quotes, so {"--seed", ""} reads dashline --seed ""
    // in the trace and is not mistaken for a --seed with its value left out.
    for (auto& a : c.args) line += " " + (a.empty() ? std::string("\"\"") : a);
    SCOPED_TRACE("dashline" + line);
    auto r = runDashline(c.args);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

// The rows sit on the edges of what the parser takes. 184467440737095516160 is ten times 2^64, so
// it overflows a 64-bit seed; 10000001 frames is one above the stated limit; February 30 has the
// right form but is no calendar day; 2038-01-20 lies just past the last second that a signed
// 32-bit time can hold. "12abc" and "540x960abc" check that a good beginning does not excuse what
// follows it.
TEST(CommandLine, RefusesBadValuesWithExit2) {
  runCases({
      {{"--seed", "-1"}, 2, "--seed '-1': expected a whole number"},
      {{"--seed", "184467440737095516160"}, 2, "--seed '184467440737095516160'"},
      {{"--seed", ""}, 2, "--seed '': expected"},
      {{"--seed", "12abc"}, 2, "--seed '12abc'"},
      {{"--resolution", "540x960abc"}, 2, "--resolution '540x960abc': expected WxH"},
      {{"--resolution", "10x10"}, 2, "--resolution '10x10'"},
      {{"--frames", ""}, 2, "--frames '': expected"},
      {{"--frames", "-5"}, 2, "--frames '-5'"},
      {{"--frames", "99999999999999999999"}, 2, "--frames '99999999999999999999'"},
      {{"--frames", "10000001"}, 2, "from 0 to 10000000"},
      {{"--seconds", ""}, 2, "--seconds '': expected"},
      {{"--seconds", "nan"}, 2, "--seconds 'nan': expected a finite number"},
      {{"--seconds", "inf"}, 2, "--seconds 'inf'"},
      {{"--seconds", "1e308"}, 2, "--seconds '1e308'"},
      {{"--seconds", "-1"}, 2, "--seconds '-1'"},
      {{"--frames", "3", "--seconds", "1"}, 2, "excludes"},
      {{"--no-such-option"}, 2, "no-such-option"},
      {{"--fixed-fps", "0"}, 2, "fixed-fps"},
      {{"--scene", ""}, 2, "--scene '': expected a scene name"},
      {{"--report", ""}, 2, "--report '': expected"},
      {{"--now", "2026-02-30T00:00:00Z"}, 2, "--now '2026-02-30T00:00:00Z': expected"},
      {{"--now", "2026-01-01 00:00:00"}, 2, "--now '2026-01-01 00:00:00'"},
      {{"--now", "-5"}, 2, "--now '-5'"},
      {{"--now", "2038-01-20T00:00:00Z"}, 2, "--now '2038-01-20T00:00:00Z'"},
  });
}

TEST(CommandLine, TheWallClockCanBeSetForARun) {
  struct Instant { const char* text; int64_t unix; };
  // parseInstant is called in this process, with no run of the executable. Plain Unix seconds and
  // UTC text for the same moment must agree, as the first two rows do. The leap day row ends one
  // second before 1709251200, the start of March 1, and the epoch row shows that 0 is a proper
  // result.
  for (Instant c : {Instant{"1767225600", 1767225600}, Instant{"2026-01-01T00:00:00Z", 1767225600},
                    Instant{"2024-02-29T23:59:59Z", 1709251199}, Instant{"1970-01-01T00:00:00Z", 0}})
    EXPECT_EQ(dl::app::parseInstant(c.text), c.unix) << c.text;
}

TEST(CommandLine, HelpExitsCleanly) {
  auto r = runDashline({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("--content-dir"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Exit status"), std::string::npos) << r.output;
}

TEST(CommandLine, FailedOutputsInputsAndScenesExit1) {
  dl::test::TempDir dir;
  fs::create_directories(dir / "empty");
  // A directory with a file's name: it exists, so opening it for reading or writing gets past any
  // check for existence and must still be reported as a failure.
  fs::create_directories(dir / "folder.json");
  dl::test::TempDir::write(dir / "typo.input.json", R"({"events": [{"t": 1, "type": "key", "key": "Escape"}]})");
  std::string data = (dir / "data").string();
  // Puts the options of a short headless run before those of the row, with the data folder inside
  // the temporary directory so that no user data is touched. The --describe row does without them.
  auto run = [&](std::vector<std::string> more) {
    std::vector<std::string> a = {"--headless", "--frames", "2", "--data-dir", data};
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  // The output rows fail at different moments. A missing parent folder can be seen before anything
  // is written, while /dev/full opens normally and refuses the bytes with "no space left", so
  // those rows pass only if the result of the write itself is checked.
  runCases({
      {run({"--report", "/nonexistent-dir/r.json"}), 1, "the folder /nonexistent-dir does not exist"},
      {run({"--report", "/dev/full"}), 1, "Cannot write the report to /dev/full"},
      {run({"--screenshot", "/dev/full"}), 1, "Could not write the screenshot /dev/full"},
      {run({"--screenshot", "/nonexistent-dir/s.png"}), 1, "the folder /nonexistent-dir does not exist"},
      {run({"--report", (dir / "folder.json").string()}), 1, "Cannot write the report"},
      {run({"--input", "/nonexistent-input.json"}), 1, "The input script /nonexistent-input.json could not be used"},
      {run({"--input", (dir / "folder.json").string()}), 1, "could not be used"},
      {run({"--input", (dir / "typo.input.json").string()}), 1, "\"key\" must be \"back\""},
      {run({"--scene", "NoSuchScene"}), 1, "No scene 'NoSuchScene'"},
      {run({"--content-dir", "/nonexistent-content"}), 1, "--content-dir /nonexistent-content: no such folder"},
      {run({"--content-dir", (dir / "empty").string()}), 1, "no project.json"},
      {{"--describe", "NoSuchScene"}, 1, "No scene 'NoSuchScene'"},
  });
  // The refused report must not have been placed inside the directory that bears its name.
  EXPECT_FALSE(fs::exists(dir / "folder.json" / "r.json"));
}

TEST(CommandLine, CleanRunWritesTheReportAndExits0) {
  dl::test::TempDir dir;
  fs::path report = dir / "r.json", shot = dir / "s.png";
  // The seed is 2^64 - 1, the largest unsigned 64-bit value, and must be accepted: the counterpart
  // of the overflowing seed that is refused with exit 2.
  auto r = runDashline({"--headless", "--frames", "3", "--seed", "18446744073709551615", "--data-dir",
                        (dir / "data").string(), "--report", report.string(), "--screenshot", shot.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(report);
  // With exceptions turned off, a parse failure gives a discarded value. The ASSERT has to come
  // before the lookups, since indexing a discarded value by key would throw.
  auto j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["frames"], 3);
  EXPECT_EQ(j["digest"].get<std::string>().size(), 16u);
  EXPECT_GT(fs::file_size(shot), 1000u);
}

// Logged texts may hold any bytes: a saved language of byte 0xFF in a data folder whose name has a
// Latin-1 byte. The report is still written, valid, with the bad bytes replaced.
TEST(CommandLine, ReportIsWrittenWhenLoggedTextIsNotUtf8) {
  dl::test::TempDir dir;
  // The literal is in two pieces because a hex escape takes in every hex digit after it: written
  // as one, the "e" of "es" would become part of the escape.
  fs::path data = dir / "donn\xe9" "es";
  fs::create_directories(data);
  {
    // The inner block ends the life of this store before the executable is started on the same
    // preferences file.
    dl::PreferencesStore prefs;
    ASSERT_TRUE(prefs.open(data / dl::PreferencesStore::kFileName));
    prefs.setString("SelectedLanguage", "\xff");
  }
  fs::path report = dir / "r.json";
  auto r = runDashline({"--headless", "--frames", "3", "--data-dir", data.string(), "--report", report.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(report);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The parser refuses strings that are not valid UTF-8, so a document that is not discarded shows
  // that the raw 0xFF did not reach the report. The search below then shows that it was replaced
  // and not dropped.
  auto j = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << text.substr(0, 400);
  EXPECT_NE(text.find("\xef\xbf\xbd"), std::string::npos) << "the invalid byte shows as U+FFFD";
}

// A project.json of the wrong shape: the boot names the path and exits 1 (no uncaught exception).
TEST(CommandLine, ProjectFileOfTheWrongShapeStopsTheBoot) {
  // The path in a message is a slash-separated route from the document's root, with list positions
  // counted from 0: in ["Default", {}] the object is the second entry, hence /layers/1. A fault of
  // the whole document is reported at "/".
  struct Shape {
    const char* text;
    const char* says;
  } shapes[] = {
      {R"(["Startup"])", "project.json: /: expected an object"},
      {R"({"layers": 5})", "project.json: /layers: expected a list of at most 32 layer names"},
      {R"({"layers": ["Default", {}]})", "project.json: /layers/1: expected a text"},
      {R"({"startScene": 3})", "project.json: /startScene: expected a non-empty text"},
      {R"({"buildScenes": "Main"})", "project.json: /buildScenes: expected a list of scene names"},
      {R"({"buildScenes": ["Main", 1]})", "project.json: /buildScenes/1: expected a text"},
  };
  dl::test::TempDir dir;
  // The scene named by the later startScene exists from the start, so what fails in the loop is
  // the project file, which is overwritten for each shape.
  dl::test::TempDir::write(dir / "content/scenes/Main.json", R"({"entities": []})");
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.text);
    dl::test::TempDir::write(dir / "content/project.json", s.text);
    auto r = runDashline({"--headless", "--frames", "1", "--content-dir", (dir / "content").string(), "--data-dir",
                          (dir / "data").string()});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(s.says), std::string::npos) << r.output;
    // The content check must find the same fault with the same words as the boot, so both ways of
    // reading the project file are held to one set of messages.
    auto c = runDashline({"--check-content", "--content-dir", (dir / "content").string()});
    EXPECT_EQ(c.status, 1) << c.output;
    EXPECT_NE(c.output.find(s.says), std::string::npos) << c.output;
  }
  // an unknown key is reported: a warning at boot, an error of the check
  dl::test::TempDir::write(dir / "content/project.json", R"({"startScene": "Main", "startscene": "Main"})");
  auto r = runDashline({"--headless", "--frames", "1", "--content-dir", (dir / "content").string(), "--data-dir",
                        (dir / "data").string()});
  EXPECT_EQ(r.status, 0) << r.output;
  // Keys are matched with their case: "startscene" is not taken for "startScene". The correct key
  // is present too, so the boot can go on and exit 0.
  EXPECT_NE(r.output.find("project.json: /startscene: unknown key"), std::string::npos) << r.output;
  EXPECT_EQ(runDashline({"--check-content", "--content-dir", (dir / "content").string()}).status, 1);
}

TEST(CommandLine, CheckOfAnEmptyContentFolderFails) {
  dl::test::TempDir dir;
  auto r = runDashline({"--check-content", "--content-dir", dir.path().string()});
  EXPECT_EQ(r.status, 1) << r.output;
}

}  // namespace
