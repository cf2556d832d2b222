/*
 * Turns the command line into an Options value and decides whether the program goes on.
 * parseOptions returns nullopt when the run may start, and an exit status when it must end at
 * once, after help or a refused value. CLI11 stores some values straight into the Options fields,
 * while the seed, instant, frames, seconds and resolution arrive as text and pass through the
 * parsers here, which accept the whole text or nothing. An option that is not given leaves its
 * field as the caller set it.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/platform/Clock.h"

namespace dl::app {

namespace {
// Rules out signs, spaces and the empty string, which from_chars alone would not all report in the
// same way.
bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

std::optional<int64_t> parseInstant(const std::string& text) {
  constexpr int64_t kLast = 2147483647;  // the saved game keeps times in 32-bit seconds
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    auto v = parseCount(text, static_cast<long>(kLast));
    if (!v) return std::nullopt;
    return static_cast<int64_t>(*v);
  }
  int y, mo, d, h, mi, se;
  char tail = 0;
  // A result of 6 means that all six numbers were read and no character followed the Z, since that
  // would fill tail and make it 7. sscanf also returns 6 when the Z itself does not match, hence
  // the separate look at text[19].
  if (text.size() != 20 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6 ||
      text[19] != 'Z')
    return std::nullopt;
  // The month must be known to lie in 1 to 12 before it indexes kDays. Stopping at 2037 keeps
  // accepted dates below kLast, which falls in January 2038.
  if (y < 1970 || y > 2037 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // For February 2024 the limit is 28 + 1 = 29, so the 30th is refused; for February 2023 it stays
  // 28.
  if (d > kDays[mo - 1] + (mo == 2 && leap ? 1 : 0)) return std::nullopt;
  DateTime at;
  at.year = y, at.month = mo, at.day = d, at.hour = h, at.minute = mi, at.second = se;
  return unixSeconds(fromDateTime(at));
}

std::optional<uint64_t> parseSeed(const std::string& text) {
  if (!allDigits(text)) return std::nullopt;
  uint64_t v = 0;
  // from_chars reports overflow instead of wrapping, so 18446744073709551616, one past the largest
  // seed, is refused.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Takes decimal digits from 0 to max, both included. "007" gives 7, while "-1", "1.5" and a number
// too large for long give nullopt.
std::optional<long> parseCount(const std::string& text, long max) {
  if (!allDigits(text)) return std::nullopt;
  long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > max) return std::nullopt;
  return v;
}

std::optional<double> parseSeconds(const std::string& text, double max) {
  // from_chars would also read "inf" and "nan", but their letters stop them here. "1e3" gives
  // 1000; "1.5.2" passes this line and is refused below, because reading ends after 1.5.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0 || v > max)
    return std::nullopt;
  return v;
}

// Splits at the first x, so "540x960x2" fails: "960x2" is not all digits. w and h are written only
// after both sides pass, so a refused text leaves them unchanged.
bool parseResolution(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto a = parseCount(text.substr(0, x), 8192);
  auto b = parseCount(text.substr(x + 1), 8192);
  if (!a || !b || *a < 64 || *b < 64) return false;
  w = static_cast<int>(*a);
  h = static_cast<int>(*b);
  return true;
}

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"Dashline: drag to lay out a chain of dashes, then watch the creature run it."};
  // Numbers are taken as text and read strictly below: CLI11 would wrap "-1" into a huge seed.
  std::string seed, frames, seconds, resolution, now;
  cli.add_flag("--headless", o.headless, "Run without a window: fixed frame time, no audio device");
  cli.add_option("--seed", seed, "Seed of every random generator, 0 to 18446744073709551615 (runs are reproducible for a seed and input)");
  cli.add_option("--now", now, "Start the wall clock at this instant (Unix seconds or YYYY-MM-DDTHH:MM:SSZ); it then runs with the frames' time");
  cli.add_option("--data-dir", o.dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/<saveFolder of project.json>)");
  cli.add_option("--scene", o.scene, "Scene to open instead of the start-up scene");
  auto* framesOpt = cli.add_option("--frames", frames, "Stop after this many frames (0 to 10000000)");
  auto* secondsOpt = cli.add_option("--seconds", seconds, "Stop after this many seconds of game time (0 to 100000)");
  // Giving both is a parse error, so the command line sets at most one of the two limits.
  framesOpt->excludes(secondsOpt);
  cli.add_option("--fixed-fps", o.fixedFps, "Frame rate of the fixed frame time (headless)")->check(CLI::Range(1, 1000));
  cli.add_option("--input", o.inputFile, "JSON script of timed touches, key presses and clicks on UI elements");
  cli.add_option("--report", o.reportFile, "Write a JSON report at exit");
  cli.add_option("--screenshot", o.screenshotFile, "Write a PNG of the last frame at exit");
  cli.add_flag("--check-content", o.checkContent, "Load every asset, template and scene; fail on any error");
  cli.add_option("--describe", o.describeScene, "Print a scene's entities, components and wiring, then exit");
  cli.add_option("--resolution", resolution, "Window size WxH, 64 to 8192 each (default 540x960)");
  cli.add_flag("--fullscreen", o.fullscreen, "Full-screen window");
  cli.add_option("--content-dir,--content", o.contentDir,
                 "Content folder (default: <prefix>/share/dashline/content, or ../content beside the executable)");
  cli.add_flag("--autoplay", o.autoplay, "Let the autoplayer play through the scripted finger (retries each ended round)");
  cli.add_option("--rounds", o.autoplayRounds, "With --autoplay: stop once this many rounds have ended")->check(CLI::Range(0, 1000000));
  cli.add_option("--world", o.world, "Select this world (its id) before the first scene opens; the choice is saved")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--bench", o.bench,
                 "Run a benchmark instead of the game: arena, or startup (time to the menu's first interactive frame)")
      ->check(CLI::IsMember({"arena", "startup"}));
  cli.add_option("--enemies", o.benchEnemies, "Arena benchmark: number of enemies")->check(CLI::Range(0, 100000));
  cli.add_option("--bench-pointer", o.benchPointer, "Arena benchmark: drag with a touch (default) or the mouse")
      ->check(CLI::IsMember({"touch", "mouse"}));
  cli.add_option("--bench-runs", o.benchRuns, "Arena benchmark: measured runs (minimum and median)")->check(CLI::Range(1, 100));
  cli.add_option("--bench-rules", o.benchRules,
                 "Arena benchmark: the shared workload (default) or the round's own rules (ray from the creature, "
                 "enemies' 40 % turn, slowed while planning)")
      ->check(CLI::IsMember({"shared", "round"}));
  cli.footer("Exit status: 0 clean run, 1 a requested output could not be written or an input or scene is missing, "
             "2 bad command line.");
  try {
    // The two help exceptions derive from ParseError and must be caught before it, or asking for
    // help would end with the bad-command status.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    cli.exit(e);  // prints the message
    return kExitBadCommand;
  }
  auto refuse = [](const char* option, const std::string& value, const char* expected) {
    std::fprintf(stderr, "%s '%s': expected %s\n", option, value.c_str(), expected);
    return kExitBadCommand;
  };
  // count() tells an option given with an empty value, which must be refused, from one left out;
  // the text is empty in both cases.
  if (cli.count("--seed")) {
    auto v = parseSeed(seed);
    if (!v) return refuse("--seed", seed, "a whole number from 0 to 18446744073709551615");
    o.seed = *v;
    // 0 is a valid seed, so a separate flag records that one was given; without it Game::boot
    // seeds from entropySeed().
    o.hasSeed = true;
  }
  if (cli.count("--now")) {
    auto v = parseInstant(now);
    if (!v) return refuse("--now", now, "Unix seconds or a universal time YYYY-MM-DDTHH:MM:SSZ from 1970 to 2037");
    o.nowUnix = *v;
  }
  if (cli.count("--frames")) {
    auto v = parseCount(frames, kMaxFrames);
    if (!v) return refuse("--frames", frames, "a whole number from 0 to 10000000");
    o.frames = *v;
  }
  if (cli.count("--seconds")) {
    auto v = parseSeconds(seconds, kMaxSeconds);
    if (!v) return refuse("--seconds", seconds, "a finite number of seconds from 0 to 100000");
    o.seconds = *v;
  }
  if (cli.count("--resolution") && !parseResolution(resolution, o.width, o.height))
    return refuse("--resolution", resolution, "WxH, each 64 to 8192, for example 540x960");
  // Game reads an empty string as not given: --scene "" would open the start scene and --report ""
  // would write no report, both without a word. Such values are refused here instead.
  for (auto [name, value] : {std::pair{"--scene", &o.scene}, {"--describe", &o.describeScene}})
    if (cli.count(name) && value->empty()) return refuse(name, *value, "a scene name");
  for (auto [name, value] : {std::pair{"--report", &o.reportFile}, {"--screenshot", &o.screenshotFile},
                             {"--input", &o.inputFile}, {"--data-dir", &o.dataDir}, {"--content-dir", &o.contentDir}})
    if (cli.count(name) && value->empty()) return refuse(name, *value, "a file or folder name");
  return std::nullopt;
}

}  // namespace dl::app
