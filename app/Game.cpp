#include "app/Game.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "tools/autoplay/Autoplayer.h"
#include "tools/bench/ArenaBench.h"
#include "tools/bench/StartupProbe.h"
#include "engine/audio/AudioModule.h"
#include "engine/tween/TweenModule.h"
#include "app/Describe.h"
#include "app/Report.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentChecker.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TextFile.h"
#include "engine/platform/Paths.h"
#include "engine/ui/UiFont.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/components/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiScreen.h"
#include "engine/platform/Clock.h"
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
fs::path executableDir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) exe = fs::weakly_canonical(fs::path(argv0 ? argv0 : ""), ec);
  return exe.parent_path();
}

bool hasProjectFile(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "project.json", ec);
}

// The folder of an output file must exist: a run is not started only to find that out at the end.
bool folderOf(const std::string& file, const char* what) {
  std::error_code ec;
  fs::path parent = fs::path(file).parent_path();
  if (parent.empty() || fs::is_directory(parent, ec)) return true;
  log::error("Cannot write the {} to {}: the folder {} does not exist", what, file, parent.string());
  return false;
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

std::optional<fs::path> findContent(const Options& o, const char* argv0) {
  if (!o.contentDir.empty()) {
    if (hasProjectFile(o.contentDir)) return fs::path(o.contentDir);
    std::error_code ec;
    if (!fs::is_directory(o.contentDir, ec)) log::error("--content-dir {}: no such folder", o.contentDir);
    else log::error("--content-dir {}: no project.json in it", o.contentDir);
    return std::nullopt;
  }
  fs::path exe = executableDir(argv0);
  for (fs::path c : {exe / "../share/dashline/content", exe / "../content"})
    if (hasProjectFile(c)) return c.lexically_normal();
  log::error("No content folder beside the executable ({}/../share/dashline/content or {}/../content); "
             "name one with --content-dir", exe.string(), exe.string());
  return std::nullopt;
}

Game::Game(Options o) : opt_(std::move(o)) {}
Game::~Game() = default;  // the engine tears its scenes, modules and systems down in its own order

int Game::run(const char* argv0) {
  engine_ = std::make_unique<Engine>();  // the report counts this run's warnings and errors: its own
  auto content = findContent(opt_, argv0);
  if (!content) return kExitFailed;
  content_ = *content;
  if (opt_.checkContent) {
    // Saved values read while checking come from a throw-away store: no player's game is opened.
    MemoryPrefs scratchPrefs;
    setPrefs(Engine::current(), &scratchPrefs);
    struct Unset { ~Unset() { setPrefs(Engine::current(), nullptr); } } unset;
    std::vector<std::string> errors;
    int n = checkContent(content_, &errors);
    n += checkArenaLayouts(content_, &errors);  // the round's own rule: spawn positions clear of the HUD
    if (n == 0) {
      std::printf("content: every asset, template and scene loads without error\n");
      return kExitOk;
    }
    std::printf("content: %d error(s)\n", n);
    return kExitFailed;
  }
  if (!opt_.describeScene.empty()) {
    MemoryPrefs scratchPrefs;  // as for the check: saved values come from a throw-away store
    setPrefs(Engine::current(), &scratchPrefs);
    struct Unset { ~Unset() { setPrefs(Engine::current(), nullptr); } } unset;
    return describeScene(content_, opt_.describeScene, std::cout) ? kExitOk : kExitFailed;
  }
  if (!outputsWritable()) return kExitFailed;
  if (opt_.bench == "startup") {
    // The game as it starts for a player (window or headless), until its menu takes a press.
    if (!boot()) return kExitFailed;
    const double bootMs = bench::StartupProbe::sinceLaunchMs();
    auto& probe = engine_->addModule<bench::StartupProbe>();
    if (opt_.seconds < 0 && opt_.frames < 0) opt_.seconds = 30;  // a menu that never opens still ends the run
    loop();
    probe.print(bootMs);
    return probe.reached() ? kExitOk : kExitFailed;
  }
  if (!opt_.bench.empty()) {
    // The benchmark builds its own arena on the booted engine; it never draws.
    opt_.headless = true;
    if (opt_.scene.empty()) opt_.scene = std::filesystem::is_regular_file(content_ / "scenes/Round.json") ? "Round" : "";
    bench::ArenaBenchConfig cfg;
    cfg.scene = opt_.scene;
    if (opt_.scene.empty()) opt_.scene = "Startup";  // boot needs a first scene; the arena replaces it
    if (!boot()) return kExitFailed;
    cfg.enemies = opt_.benchEnemies;
    cfg.frames = opt_.frames > 0 ? opt_.frames : cfg.frames;
    cfg.runs = opt_.benchRuns;
    cfg.mousePointer = opt_.benchPointer == "mouse";
    cfg.roundRules = opt_.benchRules == "round";
    cfg.seed = opt_.hasSeed ? opt_.seed : 1;
    bench::ArenaBenchResult res = bench::runArenaBench(*engine_, cfg);
    bench::printArenaBench(cfg, res);
    return res.ok ? kExitOk : kExitFailed;
  }
  if (!boot()) return kExitFailed;
  loop();
  bool shot = writeScreenshot();
  bool report = writeReport();
  // Saves the file never took (a lock held elsewhere, a full disk, another instance) fail the run.
  bool saved = engine_->system<PreferencesStore>().flush();
  return shot && report && saved ? kExitOk : kExitFailed;
}

bool Game::outputsWritable() const {
  bool ok = true;
  if (!opt_.reportFile.empty()) ok = folderOf(opt_.reportFile, "report") && ok;
  if (!opt_.screenshotFile.empty()) ok = folderOf(opt_.screenshotFile, "screenshot") && ok;
  return ok;
}

bool Game::boot() {
  // The project file names the game (title, save folder, font), the build list of scenes, the physics
  // layers and the first scene. A file of the wrong shape stops the boot: nothing would run as meant.
  ProjectFileResult pr = readProjectFile(content_, project_);
  for (auto& w : pr.unknownKeys) log::warn("{}", w);
  if (!pr.ok()) {
    for (auto& e : pr.errors) log::error("{}", e);
    return false;
  }
  // The engine's systems, in the order Engine.h documents: randomness, the saved game, localization,
  // text and audio come before any asset loads.
  Engine& engine = *engine_;
  engine.system<WallClock>();
  if (opt_.nowUnix) {
    clock_ = std::make_unique<ManualClock>(fromUnixSeconds(*opt_.nowUnix));
    engine.system<WallClock>().use(clock_.get());
  }
  engine.system<Random>().seed(opt_.hasSeed ? opt_.seed : entropySeed());
  const fs::path dataDir = opt_.dataDir.empty() ? defaultDataDir(project_.saveFolder.empty() ? "dashline" : project_.saveFolder)
                                                : fs::path(opt_.dataDir);
  engine.system<PreferencesStore>().openDefault(dataDir);
  localization(engine).loadFolder(content_ / "localization");
  textResources(engine).setRoot(content_ / "text");
  auto& loader = engine.system<SceneLoader>();
  loader.setContentRoot(content_);
  loader.setLayerNames(project_.layers);
  if (const char* env = std::getenv("DASHLINE_FONT"); env && *env) UiFont::setFontPath(env);
  else if (!project_.font.empty()) UiFont::setFontPath(fs::path(project_.font).is_absolute() ? project_.font : (content_ / project_.font).string());
  auto& audio = engine.system<AudioDevice>();
  audio.open(opt_.headless);
  fs::path clips = findClipFolder();
  if (clips.empty()) log::warn("Audio: no synthesized clips were found beside the executable (build the dl_audio_clips target); the game is silent");
  audio.setClipFolder(clips);

  engine_->setSceneSource(&loader);
  engine_->setBuildList(project_.buildScenes);
  // Module order is the order of their stages within a frame. Service answers come first.
  engine_->addModule<ServicesModule>(ServiceSettings::load(textResources(engine), dataDir));
  InputModule::Config inputConfig;
  inputConfig.windowWidth = opt_.width;
  inputConfig.windowHeight = opt_.height;
  auto& input = engine_->addModule<InputModule>(inputConfig);
  // A script with a bad event would play a different run than its author wrote: it is refused whole.
  if (!opt_.inputFile.empty() && (!input.scripted().loadFile(opt_.inputFile) || !input.scripted().errors().empty())) {
    log::error("The input script {} could not be used", opt_.inputFile);
    return false;
  }
  auto& physics = engine_->addModule<PhysicsModule>();
  physics.setLayerNames(project_.layers);
  engine_->addModule<TweenModule>();
  engine_->addModule<AudioModule>();
  auto& render = engine_->addModule<RenderModule>();
  RenderSettings rs;
  rs.width = opt_.width;
  rs.height = opt_.height;
  rs.fullscreen = opt_.fullscreen;
  rs.headless = opt_.headless;
  rs.title = project_.title.empty() ? "Dashline" : project_.title;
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

  engine.system<AssetDatabase>().loadFolder(content_ / "assets", content_);
  if (opt_.world > 0) {
    if (auto* selected = engine.system<AssetDatabase>().get<PlayerPrefIntVariable>("SelectedCreatureID"))
      selected->SetValue(opt_.world);
    else
      log::warn("--world: the content has no SelectedCreatureID value; the saved world stays");
  }

  std::string first = opt_.scene.empty() ? project_.startScene : opt_.scene;
  if (!loader.hasScene(first)) {
    log::error("No scene '{}' (no file scenes/{}.json in {})", first, first, content_.string());
    return false;
  }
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
    if (clock_) clock_->advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(dt)));
    ++frame_;
  }
}

bool Game::writeScreenshot() {
  if (opt_.screenshotFile.empty()) return true;
  auto* r = engine_->module<RenderModule>();
  if (!r || !r->saveScreenshot(opt_.screenshotFile)) {
    log::error("The screenshot {} could not be written", opt_.screenshotFile);
    return false;
  }
  return true;
}

bool Game::writeReport() {
  if (opt_.reportFile.empty()) return true;
  json r = buildReport(*engine_, frame_);
  if (autoplayer_) r["autoplay"] = autoplayer_->report();
  r["digest"] = reportDigest(r);
  // Logged texts and saved values may hold any bytes: invalid UTF-8 is replaced, the report is written.
  std::string text = r.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  std::string why;
  if (!writeFileChecked(opt_.reportFile, text, &why)) {
    log::error("Cannot write the report to {}: {}", opt_.reportFile, why);
    return false;
  }
  return true;
}

}  // namespace dl::app
