#pragma once
// The executable's command line.
#include <optional>
#include <string>

namespace dl::app {

struct Options {
  bool headless = false;
  uint64_t seed = 0;
  bool hasSeed = false;
  std::string dataDir;
  std::string scene;
  long frames = -1;
  double seconds = -1;
  int fixedFps = 60;
  std::string inputFile;
  std::string reportFile;
  std::string screenshotFile;
  bool checkContent = false;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::string contentDir;
  bool autoplay = false;    // the bot plays through the scripted finger
  int autoplayRounds = 0;   // with autoplay: stop once this many rounds have ended (0: no limit)
  int world = 0;            // > 0: the selected world is set to this id before the first scene
  std::string bench;        // "arena": run the arena benchmark instead of the game
  int benchEnemies = 100;
  int benchRuns = 3;
  std::string benchPointer = "touch";  // the arena bench's dragging pointer: touch or mouse
};

// Parses argv; on --help or an error prints and returns the exit code to use.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace dl::app
