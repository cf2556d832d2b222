#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace dl::app {

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"Dashline: drag to lay out a chain of dashes, then watch the creature run it."};
  cli.add_flag("--headless", o.headless, "Run without a window: fixed frame time, no audio device");
  cli.add_option("--seed", o.seed, "Seed of every random generator (runs are reproducible for a seed and input)");
  cli.add_option("--data-dir", o.dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/dashline)");
  cli.add_option("--scene", o.scene, "Scene to open instead of the start-up scene");
  auto* frames = cli.add_option("--frames", o.frames, "Stop after this many frames");
  auto* seconds = cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game time");
  frames->excludes(seconds);
  cli.add_option("--fixed-fps", o.fixedFps, "Frame rate of the fixed frame time (headless)")->check(CLI::Range(1, 1000));
  cli.add_option("--input", o.inputFile, "JSON script of timed touches, key presses and clicks on UI elements")->check(CLI::ExistingFile);
  cli.add_option("--report", o.reportFile, "Write a JSON report at exit");
  cli.add_option("--screenshot", o.screenshotFile, "Write a PNG of the last frame at exit");
  cli.add_flag("--check-content", o.checkContent, "Load every asset, template and scene; fail on any error");
  std::string resolution;
  cli.add_option("--resolution", resolution, "Window size WxH (default 540x960)");
  cli.add_flag("--fullscreen", o.fullscreen, "Full-screen window");
  cli.add_option("--content", o.contentDir, "Content folder (default: found next to the executable)");
  cli.add_flag("--autoplay", o.autoplay, "Let the autoplayer play through the scripted finger (retries each ended round)");
  cli.add_option("--rounds", o.autoplayRounds, "With --autoplay: stop once this many rounds have ended")->check(CLI::Range(0, 1000000));
  cli.add_option("--world", o.world, "Select this world (its id) before the first scene opens; the choice is saved")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--bench", o.bench, "Run a benchmark instead of the game: arena")->check(CLI::IsMember({"arena"}));
  cli.add_option("--enemies", o.benchEnemies, "Arena benchmark: number of enemies")->check(CLI::Range(0, 100000));
  cli.add_option("--bench-pointer", o.benchPointer, "Arena benchmark: drag with a touch (default) or the mouse")
      ->check(CLI::IsMember({"touch", "mouse"}));
  cli.add_option("--bench-runs", o.benchRuns, "Arena benchmark: measured runs (minimum and median)")->check(CLI::Range(1, 100));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  o.hasSeed = cli.count("--seed") > 0;
  if (!resolution.empty()) {
    int w = 0, h = 0;
    if (std::sscanf(resolution.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
      std::fprintf(stderr, "--resolution: expected WxH, for example 540x960\n");
      return 2;
    }
    o.width = w;
    o.height = h;
  }
  return std::nullopt;
}

}  // namespace dl::app
