#include "app/Game.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/autoplay/Autoplayer.h"
#include "tools/bench/ArenaBench.h"
#include "engine/audio/AudioModule.h"
#include "engine/tween/TweenModule.h"
#include "app/Report.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#if __has_include("engine/data/ContentChecker.h")
#include "engine/data/ContentChecker.h"
#define DL_HAS_CHECKER 1
#endif
#include "engine/data/SceneLoader.h"
#include "engine/data/TextFile.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiScreen.h"
#include "engine/platform/Random.h"
#include "engine/platform/Services.h"
#include "engine/audio/AudioDevice.h"
#include "engine/services/ServicesModule.h"
#include "game/HelperScripts/Values/PlayerPrefVariables.h"
#include "game/HelperScripts/Values/PrefsAccess.h"
#include "game/Objects/WaveSystem/ArenaLayoutCheck.h"

namespace dl::app {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
fs::path findContent(const Options& o, const char* argv0) {
  if (!o.contentDir.empty()) return o.contentDir;
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(argv0), ec).parent_path();
  for (fs::path c : {fs::path("content"), exe / "../../content", exe / "../content", fs::path(DL_SOURCE_DIR) / "content"})
    if (fs::is_regular_file(c / "project.json", ec)) return fs::weakly_canonical(c, ec);
  return "content";
}

// The clips the build synthesized (build/audio beside build/bin, or share/dashline/audio when installed).
fs::path findClipFolder() {
  std::error_code ec;
  char* base = SDL_GetBasePath();
  fs::path exe = base ? fs::path(base) : fs::path();
  SDL_free(base);
  for (fs::path c : {exe / "../audio", exe / "../share/dashline/audio"})
    if (!exe.empty() && fs::is_regular_file(c / "click.wav", ec)) return fs::weakly_canonical(c, ec);
  return {};
}
}  // namespace

Game::Game(Options o) : opt_(std::move(o)) {}
Game::~Game() {
  engine_.reset();
  AssetDatabase::instance().clear();
  setAudioDevice(nullptr);
  audio_.reset();
  setLocalization(nullptr);
  setPrefs(nullptr);
  prefsAdapter_.reset();
  setPreferences(nullptr);
}

int Game::run(const char* argv0) {
  log::resetTally();  // the report counts this run's warnings and errors
  content_ = findContent(opt_, argv0);
  if (opt_.checkContent) {
    // Saved values read while checking come from a throw-away store: no player's game is opened.
    MemoryPrefs scratchPrefs;
    setPrefs(&scratchPrefs);
    struct Unset { ~Unset() { setPrefs(nullptr); } } unset;
    std::vector<std::string> errors;
#ifdef DL_HAS_CHECKER
    int n = checkContent(content_, &errors);
#else
    int n = 0;
#endif
    n += checkArenaLayouts(content_, &errors);  // the round's own rule: spawn positions clear of the HUD
    if (n == 0) {
      std::printf("content: every asset, template and scene loads without error\n");
      return 0;
    }
    std::printf("content: %d error(s)\n", n);
    return 1;
  }
  if (!opt_.bench.empty()) {
    // The benchmark builds its own arena on the booted engine; it never draws.
    opt_.headless = true;
    if (opt_.scene.empty()) opt_.scene = std::filesystem::is_regular_file(content_ / "scenes/Round.json") ? "Round" : "";
    bench::ArenaBenchConfig cfg;
    cfg.scene = opt_.scene;
    if (opt_.scene.empty()) opt_.scene = "Startup";  // boot needs a first scene; the arena replaces it
    if (!boot(argv0)) return 1;
    cfg.enemies = opt_.benchEnemies;
    cfg.frames = opt_.frames > 0 ? opt_.frames : 1000;
    cfg.runs = opt_.benchRuns;
    cfg.mousePointer = opt_.benchPointer == "mouse";
    cfg.seed = opt_.hasSeed ? opt_.seed : 1;
    bench::ArenaBenchResult res = bench::runArenaBench(*engine_, cfg);
    bench::printArenaBench(cfg, res);
    return res.ok ? 0 : 1;
  }
  if (!boot(argv0)) return 1;
  loop();
  writeScreenshot();
  writeReport();
  return 0;
}

bool Game::boot(const char* argv0) {
  // The project file names the build list of scenes, the physics layers and the first scene.
  json project;
  {
    std::string text;
    if (!readTextFile(content_ / "project.json", text)) {
      log::error("Cannot read the project file {}", (content_ / "project.json").string());
      return false;
    }
    try {
      project = json::parse(text);
    } catch (const std::exception& e) {
      log::error("{}: not a valid project file: {}", (content_ / "project.json").string(), e.what());
      return false;
    }
  }
  auto& loader = SceneLoader::instance();
  loader.setContentRoot(content_);
  loader.setLayerNames(project.value("layers", std::vector<std::string>{}));

  // Saved game, seeded randomness, localization and audio come before any asset loads.
  prefs_ = std::make_unique<PreferencesStore>();
  prefs_->openDefault(opt_.dataDir.empty() ? std::filesystem::path() : std::filesystem::path(opt_.dataDir));
  setPreferences(prefs_.get());
  prefsAdapter_ = std::make_unique<PreferencesStorePrefs>(*prefs_);
  setPrefs(prefsAdapter_.get());
  seedGlobal(opt_.hasSeed ? opt_.seed : entropySeed());
  localization_ = std::make_unique<Localization>(prefs_.get());
  localization_->loadFolder(content_ / "localization");
  setLocalization(localization_.get());
  textResources().setRoot(content_ / "text");
  audio_ = std::make_unique<AudioDevice>();
  audio_->open(opt_.headless);
  fs::path clips = findClipFolder();
  if (clips.empty()) log::warn("Audio: no synthesized clips were found beside the executable (build the dl_audio_clips target); the game is silent");
  audio_->setClipFolder(clips);
  setAudioDevice(audio_.get());

  engine_ = std::make_unique<Engine>();
  engine_->setSceneSource(&loader);
  engine_->setBuildList(project.value("buildScenes", std::vector<std::string>{}));
  // Module order is the order of their stages within a frame. Service answers come first.
  engine_->addModule<ServicesModule>(ServiceSettings::load(
      textResources(), opt_.dataDir.empty() ? defaultDataDir() : std::filesystem::path(opt_.dataDir)));
  InputModule::Config inputConfig;
  inputConfig.windowWidth = opt_.width;
  inputConfig.windowHeight = opt_.height;
  auto& input = engine_->addModule<InputModule>(inputConfig);
  if (!opt_.inputFile.empty() && !input.scripted().loadFile(opt_.inputFile))
    log::error("The input script {} could not be used", opt_.inputFile);
  auto& physics = engine_->addModule<PhysicsModule>();
  physics.setLayerNames(project.value("layers", std::vector<std::string>{}));
  engine_->addModule<TweenModule>();
  engine_->addModule<AudioModule>();
  auto& render = engine_->addModule<RenderModule>();
  RenderSettings rs;
  rs.width = opt_.width;
  rs.height = opt_.height;
  rs.fullscreen = opt_.fullscreen;
  rs.headless = opt_.headless;
  if (!render.init(rs) && !opt_.headless) log::warn("No window could be opened; running without one");
  UiScreen::setSize(render.width(), render.height());
  input.setWindowSize(render.width(), render.height());
  InputModule* inputPtr = &input;
  render.eventSink = [inputPtr](const SDL_Event& e) { inputPtr->handleEvent(e); };
  resizeSub_ = render.onResized.add([inputPtr](int w, int h) {
    inputPtr->setWindowSize(w, h);
    UiScreen::setSize(w, h);
  });

  if (opt_.autoplay) autoplayer_ = &engine_->addModule<autoplay::Autoplayer>(opt_.hasSeed ? opt_.seed : 1);

  AssetDatabase::instance().clear();  // a run owns every asset, from its own content
  AssetDatabase::instance().loadFolder(content_ / "assets", content_);
  if (opt_.world > 0) {
    if (auto* selected = AssetDatabase::instance().get<PlayerPrefIntVariable>("SelectedCreatureID"))
      selected->SetValue(opt_.world);
    else
      log::warn("--world: the content has no SelectedCreatureID value; the saved world stays");
  }

  std::string first = opt_.scene.empty() ? project.value("startScene", std::string("Startup")) : opt_.scene;
  if (!engine_->loadSceneNow(first)) {
    log::error("Cannot open the first scene '{}'", first);
    return false;
  }
  log::info("Opened scene '{}'", first);
  return true;
}

bool Game::finished() const {
  if (engine_->quitRequested()) return true;
  if (opt_.frames >= 0 && frame_ >= opt_.frames) return true;
  if (opt_.seconds >= 0 && engine_->time().unscaledTime + 1e-9 >= opt_.seconds) return true;
  if (autoplayer_ && opt_.autoplayRounds > 0 && autoplayer_->settledRounds() >= opt_.autoplayRounds) return true;
  return false;
}

void Game::loop() {
  const float fixedDt = 1.0f / static_cast<float>(opt_.fixedFps);
  auto last = std::chrono::steady_clock::now();
  while (!finished()) {
    float dt = fixedDt;
    if (!opt_.headless) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (dt > 0.1f) dt = 0.1f;
    }
    if (!opt_.headless) RenderModule::pumpEvents();
    engine_->runFrame(dt);
    ++frame_;
  }
}

void Game::writeScreenshot() {
  if (opt_.screenshotFile.empty()) return;
  if (auto* r = engine_->module<RenderModule>()) {
    r->saveScreenshot(opt_.screenshotFile);  // logs where it wrote, or why it could not
  }
}

void Game::writeReport() {
  if (opt_.reportFile.empty()) return;
  json r = buildReport(*engine_, frame_);
  if (autoplayer_) r["autoplay"] = autoplayer_->report();
  std::ofstream out(opt_.reportFile);
  if (!out) {
    log::error("Cannot write the report to {}", opt_.reportFile);
    return;
  }
  out << r.dump(2) << "\n";
}

}  // namespace dl::app
