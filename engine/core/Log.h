#pragma once
// The engine's log: spdlog underneath, three levels, and a tally of warnings and errors (with the last
// messages) that the headless report and the tests read.
#include <spdlog/fmt/fmt.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dl::log {

enum class Level { Info, Warning, Error };

void write(Level level, std::string_view message);

template <typename... Args>
void info(fmt::format_string<Args...> f, Args&&... args) { write(Level::Info, fmt::format(f, std::forward<Args>(args)...)); }
template <typename... Args>
void warn(fmt::format_string<Args...> f, Args&&... args) { write(Level::Warning, fmt::format(f, std::forward<Args>(args)...)); }
template <typename... Args>
void error(fmt::format_string<Args...> f, Args&&... args) { write(Level::Error, fmt::format(f, std::forward<Args>(args)...)); }

struct Tally {
  int warnings = 0;
  int errors = 0;
  std::vector<std::string> lastWarnings;  // newest last, at most 20
  std::vector<std::string> lastErrors;
};
// The current engine's run's tally (outside any run: the process's own).
const Tally& tally();
void resetTally();
// Listeners hear every message (the in-game log viewer); called on the thread that logs.
using Listener = std::function<void(Level, std::string_view)>;
int addListener(Listener listener);
void removeListener(int id);

// Messages are still counted when quiet; only the console output is suppressed (tests, benchmarks).
void setQuiet(bool quiet);

}  // namespace dl::log
