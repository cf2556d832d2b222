/*
 * Turns a build text into an environment name with three flags, and copies a numeric setting into
 * a shared value. Check loads the text, has ParseBuildConfig split it into pairs, then writes
 * through pointers that may be null. The loader's Load works separately: it waits frame by frame
 * for GameConfigHandler and reads from the source that handler selects.
 */
#include "game/Objects/Configuration/Source/EnviromentChecker.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/platform/Services.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/HelperScripts/Values/FloatVariable.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/StringVariable.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Configuration/Source/OfflineConfigText.h"

namespace dl {

namespace {
std::string trim(const std::string& s) {
  // The casts to unsigned char matter, since isspace is undefined for negative char values. Text
  // of spaces alone ends with b equal to e and gives an empty string.
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}
}  // namespace

std::optional<std::map<std::string, std::string>> EnviromentChecker::ParseBuildConfig(const std::string& text) {
  std::map<std::string, std::string> pairs;
  for (const std::string& line : offlineconfig::SplitLines(text)) {
    size_t colon = line.find(':');
    // A line needs exactly one colon: "BUILD_ENVIRONMENT: dev" gives a pair, while "a:b:c" and a
    // line without a colon are passed over silently.
    if (colon == std::string::npos || line.find(':', colon + 1) != std::string::npos) continue;
    std::string key = trim(line.substr(0, colon));
    // The trim also takes off a carriage return left by a CRLF line end, which would otherwise
    // break the comparisons in Check.
    if (!pairs.emplace(key, trim(line.substr(colon + 1))).second) {
      log::error("The build environment file repeats the key \"{}\"; the build environment is not changed", key);
      return std::nullopt;
    }
  }
  return pairs;
}

void EnviromentChecker::Check() {
  std::optional<std::string> text = textResources(Engine::current()).load(resourceName);
  // A missing text, a repeated key or an absent BUILD_ENVIRONMENT leaves the name and flags at the
  // values they already had.
  if (!text) return;
  auto pairs = ParseBuildConfig(*text);
  if (!pairs) return;
  auto it = pairs->find("BUILD_ENVIRONMENT");
  if (it == pairs->end()) return;
  log::info("Found enviroment name {}", it->second);
  if (buildEnviroment) buildEnviroment->SetValue(it->second);
  // The name is stored as written, but compared in lower case: "Staging" is kept with its capital
  // and still sets isStaging. An unknown name clears the three flags.
  std::string v = it->second;
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (isStaging) isStaging->SetValue(v == "staging");
  if (isDev) isDev->SetValue(v == "dev");
  if (isRelease) isRelease->SetValue(v == "release");
}

Routine GetFromRemoteConfig::Load() {
  GameConfigHandler* h = GameConfigHandler::instanceIn(engine());
  // The handler is looked up again after each frame because it may not exist yet when this routine
  // starts.
  while (!h || !h->HasReceivedLatestConfig()) {
    co_await NextFrame{};
    h = GameConfigHandler::instanceIn(engine());
  }
  IConfigHandler* src = h->GetConfig();
  // The handler reports ready when either source is, yet GetConfig may pick a remote source that
  // is still fetching. The targets then keep their values.
  if (!src || !src->HasReceivedLatestConfig()) co_return;
  // The float target wins when both are set. The int branch casts the default so that the int
  // overload is chosen, cutting a fraction: 2.7 becomes 2.
  if (variable) {
    variable->SetValue(src->GetRemoteSettings(id, defaultValue));
  } else if (intVariable) {
    intVariable->SetValue(src->GetRemoteSettings(id, static_cast<int>(defaultValue)));
  }
}

DL_REGISTER_TYPE(EnviromentChecker, Component) {
  t.field("buildEnviroment", &EnviromentChecker::buildEnviroment);
  t.field("isStaging", &EnviromentChecker::isStaging);
  t.field("isDev", &EnviromentChecker::isDev);
  t.field("isRelease", &EnviromentChecker::isRelease);
  t.field("resourceName", &EnviromentChecker::resourceName);
}

DL_REGISTER_TYPE(GetFromRemoteConfig, AsyncLoader) {
  t.field("id", &GetFromRemoteConfig::id);
  t.field("defaultValue", &GetFromRemoteConfig::defaultValue);
  t.field("variable", &GetFromRemoteConfig::variable);
  t.field("intVariable", &GetFromRemoteConfig::intVariable);
}

}  // namespace dl
