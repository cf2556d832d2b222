#pragma once
// Reads the build environment ("dev", "staging" or "release") from the "PreBuildConfig" text resource
// when the start-up scene is created, and sets the three flags the remote source chooses by.
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace dl {

class BoolVariable;
class StringVariable;

class EnviromentChecker : public Component {
 public:
  StringVariable* buildEnviroment = nullptr;
  BoolVariable* isStaging = nullptr;
  BoolVariable* isDev = nullptr;
  BoolVariable* isRelease = nullptr;
  std::string resourceName = "PreBuildConfig";

  // The "key: value" pairs of the text; nullopt (logged) when a key occurs twice.
  static std::optional<std::map<std::string, std::string>> ParseBuildConfig(const std::string& text);
  void Check();

 protected:
  void onCreate() override { Check(); }
};

// Copies one numeric setting of the selected source into a shared float or a persisted int.
}  // namespace dl

#include "game/HelperScripts/Loading/Loaders.h"

namespace dl {

class FloatVariable;
class PlayerPrefIntVariable;

class GetFromRemoteConfig : public AsyncLoader {
 public:
  std::string id;
  float defaultValue = -1;
  FloatVariable* variable = nullptr;
  PlayerPrefIntVariable* intVariable = nullptr;

  Routine Load() override;
};

}  // namespace dl
