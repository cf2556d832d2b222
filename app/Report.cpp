/*
 * Turns the state of a running engine into JSON and reduces the gameplay part of that JSON to a
 * short digest. buildReport walks the open scenes and the asset database, then adds audio and
 * service sections if the engine has those parts. reportDigest works on the finished report alone,
 * so it also covers a key such as autoplay, which buildReport does not set itself.
 */
#include "engine/core/Engine.h"
#include "app/Report.h"

#include <cstdio>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/TypeRegistry.h"
#include "engine/services/ServicesModule.h"

namespace dl::app {
using json = nlohmann::json;

json buildReport(Engine& engine, long frames) {
  json r;
  r["frames"] = frames;
  r["time"] = engine.time().time;
  json scenes = json::array();
  for (auto* s : engine.openScenes()) scenes.push_back(s->name());
  r["openScenes"] = scenes;

  auto& reg = TypeRegistry::instance();
  json values = json::object();
  json channels = json::object();
  // Names are the keys, so of two assets with the same name the later one overwrites the earlier.
  for (auto& a : Engine::current().system<AssetDatabase>().all()) {
    const TypeInfo* t = reg.typeOf(*a);
    if (!t) continue;
    if (const FieldInfo* f = reg.findField(*t, "value")) values[a->name()] = f->write(*a);
    else if (const FieldInfo* s = reg.findField(*t, "currentState")) values[a->name()] = s->write(*a);
    // A negative count keeps the asset out of channels; zero stays in.
    int calls = a->reportCallCount();
    if (calls >= 0) channels[a->name()] = calls;
  }
  r["values"] = values;
  r["channels"] = channels;

  if (AudioDevice* audio = Engine::current().findSystem<AudioDevice>()) {
    json played = json::object();
    for (const auto& [clip, n] : audio->playCounts()) played[clip] = n;
    r["audio"] = {{"device", audio->isNull() ? "null" : "real"},
                  {"music", audio->soundingMusic()},
                  {"played", played}};
  }

  const auto& tally = log::tally();
  if (auto* services = engine.module<ServicesModule>()) {
    // Analytics events of this run by kind (and design events by identifier), and the local queue.
    AnalyticsService& a = services->analytics();
    r["analytics"] = {{"initialized", a.initialized()},   {"byKind", a.sentByKind()}, {"byDesignId", a.sentByDesignId()},
                      {"queued", a.queued()},             {"uploaded", a.uploaded()}, {"dropped", a.dropped()}};
    RemoteConfigService& rc = services->remoteConfig();
    // Indexed by the enums' numeric values, so both lists must follow the enumerators' order and
    // cover them all.
    const char* status[] = {"None", "Failed", "Success", "Pending"};
    const char* origin[] = {"Default", "Cached", "Remote"};
    r["remoteConfig"] = {{"status", status[static_cast<int>(rc.requestStatus())]},
                         {"origin", origin[static_cast<int>(rc.origin())]},
                         {"fetches", rc.fetchesCompleted()}};
  }
  r["log"] = {{"warnings", tally.warnings},
              {"errors", tally.errors},
              {"lastWarnings", tally.lastWarnings},
              {"lastErrors", tally.lastErrors}};
  return r;
}

}  // namespace dl::app

namespace dl::app {

std::string reportDigest(const json& report) {
  json played = json::object();
  for (const char* key : {"frames", "openScenes", "values", "channels", "autoplay"})
    if (report.contains(key)) played[key] = report[key];
  // Invalid UTF-8 becomes the replacement character instead of making dump throw. Object keys come
  // out sorted, so insertion order does not affect the digest.
  std::string text = played.dump(-1, ' ', false, json::error_handler_t::replace);
  uint64_t h = 1469598103934665603ull;
  // Unsigned, so a byte such as 0xC3 is mixed in as 195 and not sign-extended over the upper bits.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace dl::app
