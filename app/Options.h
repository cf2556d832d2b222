#pragma once
// The executable's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace dl::app {

// Limits of a run: a limit past these is refused, so no mistyped value runs headless for ever.
inline constexpr long kMaxFrames = 10'000'000;   // 46 hours at 60 frames a second
inline constexpr double kMaxSeconds = 100'000;   // 27.7 hours of game time

struct Options {
  bool headless = false;
  uint64_t seed = 0;
  bool hasSeed = false;
  std::string dataDir;
  std::string scene;
  long frames = -1;     // -1: no limit
  double seconds = -1;  // -1: no limit
  int fixedFps = 60;
  std::string inputFile;
  std::string reportFile;
  std::string screenshotFile;
  bool checkContent = false;
  std::string describeScene;  // --describe: print the scene's entities and wiring instead of running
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
  std::string benchRules = "shared";   // the arena bench's workload: shared, or the round's own rules
  std::optional<int64_t> nowUnix;      // --now: the wall clock starts here and runs with the frames
};

// Exit codes of the executable.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;      // an output could not be written, an input or scene is missing
inline constexpr int kExitBadCommand = 2;  // the command line is wrong

// Parses argv; on --help (exit 0) or an error (message on stderr, exit 2) returns the exit code to use.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

// Strict readers of option values (whole text, in range); nullopt when the text is not one.
std::optional<uint64_t> parseSeed(const std::string& text);
std::optional<long> parseCount(const std::string& text, long max);
std::optional<double> parseSeconds(const std::string& text, double max);
bool parseResolution(const std::string& text, int& w, int& h);
// Unix seconds, or a universal date and time "YYYY-MM-DDTHH:MM:SSZ" (1970 to 2037).
std::optional<int64_t> parseInstant(const std::string& text);

}  // namespace dl::app
