/*
 * Checks loading text by bare name from a temporary root, then the helpers that choose the data
 * directory and the content root. The path cases change environment variables and the working
 * directory, which the whole process shares, so they save the old values first and restore them at
 * the end.
 */
#include "engine/platform/TextResources.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"
#include "engine/core/Log.h"

namespace dl {
namespace {
namespace fs = std::filesystem;

TEST(TextResources, LoadsByNameTxtBeforeJson) {
  test::TempDir dir;
  test::TempDir::write(dir / "config.txt", "from txt");
  test::TempDir::write(dir / "config.json", "{}");
  // Not JSON despite its extension, and with a CRLF ending: load() must return the bytes unparsed
  // and unconverted.
  test::TempDir::write(dir / "PreBuildConfig.json", "BUILD_ENVIRONMENT,dev\r\n");
  TextResources res(dir.path());
  EXPECT_EQ(res.load("config"), "from txt");
  EXPECT_EQ(res.load("PreBuildConfig"), "BUILD_ENVIRONMENT,dev\r\n");
  EXPECT_TRUE(res.exists("config"));
}

TEST(TextResources, MissingOrEscapingNamesWarnAndGiveNothing) {
  test::TempDir dir;
  // The file really exists just above the root, so "../outside" has to be refused for leaving the
  // root, not for being absent.
  test::TempDir::write(dir.path().parent_path() / "outside.txt", "secret");
  TextResources res(dir.path());
  for (const char* name : {"absent", "", "../outside", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    // Taken anew for each name, so each must add exactly one warning.
    int before = log::tally().warnings;
    EXPECT_FALSE(res.load(name).has_value());
    EXPECT_EQ(log::tally().warnings, before + 1);
  }
  fs::remove(dir.path().parent_path() / "outside.txt");
}

TEST(Paths, DefaultDataDirFollowsXdgThenHome) {
  // Copied into strings because setenv may invalidate the pointers getenv returned.
  std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/tester", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(defaultDataDir("dashline"), fs::path("/xdg/data/dashline"));
  // A relative XDG path is skipped and the HOME default used instead.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(defaultDataDir("dashline"), fs::path("/home/tester/.local/share/dashline"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultDataDir("dashline"), fs::path("/home/tester/.local/share/dashline"));
  if (!savedXdg.empty()) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  setenv("HOME", savedHome.c_str(), 1);
}

TEST(Paths, FindContentRootFromTheExecutable) {
  test::TempDir dir;
  fs::create_directories(dir / "content");
  fs::create_directories(dir / "build/bin");
  fs::path cwd = fs::current_path();
  // With no content folder here, the search must climb from build/bin to the temporary root.
  fs::current_path(dir / "build");  // no ./content here
  EXPECT_EQ(findContentRoot((dir / "build/bin/dashline").string()), (dir / "content").lexically_normal());
  // Now the working directory has one, so the result stays relative and the made-up executable
  // path does not matter.
  fs::current_path(dir.path());
  EXPECT_EQ(findContentRoot("./anything"), fs::path("content"));
  fs::current_path(cwd);
}

TEST(Paths, TextResourcesReadContentTextUntilGivenARoot) {
  EXPECT_EQ(TextResources().root(), fs::path("content/text"));
  TextResources t;
  t.setRoot("/somewhere/content/text");
  EXPECT_EQ(t.root(), fs::path("/somewhere/content/text"));
}

}  // namespace
}  // namespace dl
