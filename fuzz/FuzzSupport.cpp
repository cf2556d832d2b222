/*
 * Gives the fuzz targets one engine, built on first use and filled once with the content folder's
 * layer names and assets. A target can call the loading function for each input, since later calls
 * return at once. The other helpers view input bytes as text, write seeds when a seed folder is
 * named, and hand out a folder that belongs to this process and goes at exit.
 */
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/data/JsonText.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TextFile.h"

namespace dl::fuzz {
namespace fs = std::filesystem;

// scripts/fuzz runs the targets from the source tree and says so in DL_SOURCE_DIR.
fs::path sourceContent() {
  const char* d = std::getenv("DL_SOURCE_DIR");
  // An empty variable counts as unset; the working directory must then be the source tree.
  return (d && *d ? fs::path(d) : fs::current_path()) / "content";
}

// The fuzzing process's game: one engine holding the shipped content for the whole run.
static Engine& fuzzEngine() {
  static Engine engine;
  return engine;
}

void loadShippedContent() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a load that fails part-way is not repeated for the next input.
  done = true;
  log::setQuiet(true);
  fs::path content = sourceContent();
  auto& loader = fuzzEngine().system<SceneLoader>();
  loader.setContentRoot(content);
  std::string text;
  nlohmann::json project;
  std::string why;
  if (readTextFile(content / "project.json", text) && parseJson(text, project, why) && project.is_object() &&
      project.contains("layers") && project["layers"].is_array()) {
    std::vector<std::string> layers;
    for (auto& l : project["layers"])
      if (l.is_string()) layers.push_back(l.get<std::string>());
    // Entries that are not strings were dropped, so later names move down: ["A", 3, "B"] gives A
    // and B at 0 and 1.
    loader.setLayerNames(layers);
  }
  fuzzEngine().system<AssetDatabase>().loadFolder(content / "assets", content);
}

// The view borrows the bytes, so it must not outlive the buffer.
std::string_view asText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

fs::path seedDir() {
  const char* d = std::getenv("DL_FUZZ_SEED_DIR");
  return d && *d ? fs::path(d) : fs::path();
}

void writeSeed(const std::string& name, const std::vector<uint8_t>& bytes) {
  fs::path dir = seedDir();
  if (dir.empty()) return;
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

fs::path scratchDir() {
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const fs::path* dir = [] {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    auto* d = new fs::path(base / ("dl-fuzz-" + std::to_string(getpid())));
    // Process ids are reused, so a folder left by an earlier run may be here.
    fs::remove_all(*d, ec);
    fs::create_directories(*d, ec);
    std::atexit([] {
      std::error_code e;
      fs::remove_all(*dir, e);
    });
    return d;
  }();
  return *dir;
}

}  // namespace dl::fuzz
