#include "engine/core/Log.h"

#include "engine/core/Engine.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace dl::log {
namespace {
// The log itself is process-wide: one console, and messages come before any engine exists (the
// command line) and after the last one goes. Its tally belongs to the current engine's run; messages
// outside any run are counted here.
Tally g_outsideRuns;
bool g_quiet = false;
std::vector<std::pair<int, Listener>> g_listeners;
int g_nextListener = 0;

Tally& currentTally() {
  Engine* e = Engine::currentOrNull();
  return e ? e->logTally() : g_outsideRuns;
}

spdlog::logger& logger() {
  static std::shared_ptr<spdlog::logger> l = [] {
    auto lg = spdlog::stderr_color_mt("log");
    lg->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    lg->set_level(spdlog::level::info);
    return lg;
  }();
  return *l;
}

void remember(std::vector<std::string>& list, std::string_view m) {
  list.emplace_back(m);
  if (list.size() > 20) list.erase(list.begin());
}
}  // namespace

void write(Level level, std::string_view message) {
  switch (level) {
    case Level::Info: break;
    case Level::Warning: {
      Tally& t = currentTally();
      ++t.warnings;
      remember(t.lastWarnings, message);
      break;
    }
    case Level::Error: {
      Tally& t = currentTally();
      ++t.errors;
      remember(t.lastErrors, message);
      break;
    }
  }
  if (!g_listeners.empty()) {
    auto listeners = g_listeners;  // a listener may remove itself
    for (auto& [id, fn] : listeners)
      if (fn) fn(level, message);
  }
  if (g_quiet) return;
  auto lvl = level == Level::Info ? spdlog::level::info : level == Level::Warning ? spdlog::level::warn : spdlog::level::err;
  logger().log(lvl, "{}", message);
}

int addListener(Listener listener) {
  g_listeners.emplace_back(++g_nextListener, std::move(listener));
  return g_nextListener;
}
void removeListener(int id) {
  std::erase_if(g_listeners, [id](const auto& l) { return l.first == id; });
}

const Tally& tally() { return currentTally(); }
void resetTally() { currentTally() = {}; }
void setQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace dl::log
