#pragma once
// An engine with the configuration entity of the start-up scene (offline copy, remote source, facade)
// over a "config" text resource the test writes, an injected clock, and optionally the services module.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Services.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Values/BoolVariable.h"
#include "game/Objects/Configuration/Source/GameConfigHandler.h"
#include "game/Objects/Configuration/Source/OfflineRemoteConfigController.h"
#include "game/Objects/Configuration/Source/RemoteConfigHandler.h"

namespace dl::test {

inline const char* kDevEnv = "6f1c2a9e-3b7d-4e52-9a1f-0c8d2e4b7a31";

// A JSON document as the exported offline copy writes it: a quoted field with its quotes doubled.
inline std::string offlineJson(const std::string& key, const std::string& json) {
  std::string doubled;
  for (char c : json) doubled += c == '"' ? std::string("\"\"") : std::string(1, c);
  return key + ",json,\"" + doubled + "\"";
}

class ConfigFixture : public ::testing::Test {
 protected:
  ConfigFixture() {
    dir_ = std::filesystem::temp_directory_path() /
           ("dashline-config-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(dir_);
    log::setQuiet(true);
  }
  ~ConfigFixture() override {
    engine_.reset();
    log::setQuiet(false);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void writeResource(const std::string& name, const std::string& text) { std::ofstream(dir_ / (name + ".txt")) << text; }
  void writeConfig(const std::vector<std::string>& lines) {
    std::string t = "key,type,value\n";
    for (auto& l : lines) t += l + "\n";
    writeResource("config", t);
  }

  // Builds the configuration entity; with `url` the engine gets a services module fetching from it.
  void build(const std::string* url = nullptr, double timeout = 2) {
    engine_ = std::make_unique<Engine>();
    textResources(*engine_).setRoot(dir_);
    engine_->system<WallClock>().use(&clock_);
    if (url) {
      ServiceSettings s;
      s.remoteConfig.baseUrl = *url;
      s.remoteConfig.timeoutSeconds = timeout;
      s.remoteConfig.environments["dev"] = kDevEnv;
      engine_->addModule<ServicesModule>(s);
    }
    scene_ = &engine_->createScene("Startup");
    isDev_->value = true;
    config_ = scene_->createEntity("Configuration");
    offline_ = config_->addComponent<OfflineRemoteConfigController>();
    remote_ = config_->addComponent<RemoteConfigHandler>();
    remote_->isDev = isDev_.get();
    facade_ = config_->addComponent<GameConfigHandler>();
    engine_->place(*config_);
  }
  // Runs the two sources' loaders as the start-up chain does, one after the other.
  void loadSources(int maxFrames = 600) {
    RoutineHandle a = offline_->startRoutine(offline_->Load());
    frameUntil([&] { return a.done(); }, maxFrames);
    RoutineHandle b = remote_->startRoutine(remote_->Load());
    frameUntil([&] { return b.done(); }, maxFrames);
  }
  void frame() { engine_->runFrame(1.0f / 60); }
  // Runs frames (real time passing, for answers from the server) until `done`; returns the frames run.
  template <class F> int frameUntil(F done, int maxFrames = 600) {
    int n = 0;
    while (!done() && n < maxFrames) {
      frame();
      ++n;
      if (engine_->module<ServicesModule>()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return n;
  }

  std::filesystem::path dir_;
  ManualClock clock_;
  std::unique_ptr<Engine> engine_;
  Scene* scene_ = nullptr;
  Entity* config_ = nullptr;
  OfflineRemoteConfigController* offline_ = nullptr;
  RemoteConfigHandler* remote_ = nullptr;
  GameConfigHandler* facade_ = nullptr;
  std::shared_ptr<BoolVariable> isDev_ = std::make_shared<BoolVariable>();

 private:
  static int& counter() {
    static int c = 0;
    return c;
  }
};

}  // namespace dl::test
