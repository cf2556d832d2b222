// A run loads the libraries only some runs need when it first needs them: the mixer with a real audio
// device, the image codecs for a screenshot, the HTTP client for a fetch. A headless start then never
// pays for loading them (and the hundred-odd libraries they link). The dynamic loader's own trace
// (LD_DEBUG=files) names every library a run opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/AppRun.h"
#include "tests/engine/platform/TempDir.h"

namespace {

bool opened(const std::string& trace, const std::string& soname) {
  return trace.find("file=" + soname) != std::string::npos;
}

TEST(LoadedLibraries, OpenedOnlyByTheRunsThatNeedThem) {
  const std::string mixer = "libSDL2_mixer-2.0.so.0", image = "libSDL2_image-2.0.so.0", http = "libcurl.so.4";
  dl::test::TempDir dir;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> loaded, notLoaded;
  };
  const std::string data = (dir / "data").string(), shot = (dir / "s.png").string();
  const Case cases[] = {
      {"headless frame", {"--headless", "--frames", "1"}, {"libSDL2-2.0.so.0"}, {mixer, image, http}},
      {"headless screenshot", {"--headless", "--frames", "1", "--screenshot", shot}, {image}, {mixer, http}},
      // The tests' dummy video and audio drivers: a window's run opens a real (silent) audio device.
      {"window", {"--frames", "1"}, {mixer}, {http}},
  };
  ::setenv("LD_DEBUG", "files", 1);
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", data});
    auto r = dl::test::runDashline(args);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.output.substr(0, 4000);
    for (const auto& so : c.loaded) EXPECT_TRUE(opened(r.output, so)) << c.what << " should open " << so;
    for (const auto& so : c.notLoaded) EXPECT_FALSE(opened(r.output, so)) << c.what << " should not open " << so;
  }
  ::unsetenv("LD_DEBUG");
}

}  // namespace
