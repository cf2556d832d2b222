#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace dl::log {
namespace {
Tally g_tally;
bool g_quiet = false;
std::vector<std::pair<int, Listener>> g_listeners;
int g_nextListener = 0;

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
    case Level::Warning: ++g_tally.warnings; remember(g_tally.lastWarnings, message); break;
    case Level::Error: ++g_tally.errors; remember(g_tally.lastErrors, message); break;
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

const Tally& tally() { return g_tally; }
void resetTally() { g_tally = {}; }
void setQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace dl::log
