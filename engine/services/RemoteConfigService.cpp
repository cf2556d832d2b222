/*
 * Fetches one environment's settings as a JSON object, holds them in memory and serves typed reads
 * with a caller's default. fetch() sends a request or refuses it, and both ways lead to
 * complete(), which updates the held settings, status and origin before it notifies
 * FetchCompleted. A success is also written to a file for its environment. A failure falls back to
 * what that environment last answered in memory, then to its file, then to an empty object, so the
 * getters can rely on settingsObj_ being an object.
 */
#include "engine/services/RemoteConfigService.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"

namespace dl {
namespace fs = std::filesystem;

namespace {
// Environment identifiers come from settings; only these characters reach a URL or a file name.
bool safeId(const std::string& id) {
  // Slashes and dots are refused, so an identifier cannot add a path segment or climb out of the
  // data folder.
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}
}  // namespace

RemoteConfigService::RemoteConfigService(HttpClient& http, RemoteConfigSettings settings, fs::path dataDir)
    : http_(http), settings_(std::move(settings)), dataDir_(std::move(dataDir)) {}

fs::path RemoteConfigService::cachePath(const std::string& env) const {
  // An empty path means no cache: loadCache() then reports a miss and saveCache() does nothing.
  if (dataDir_.empty() || !safeId(env)) return {};
  return dataDir_ / ("remote-config-" + env + ".json");
}

void RemoteConfigService::fetch() {
  status_ = ConfigRequestStatus::Pending;
  // Copied, so an answer is filed under the environment it was asked for even if
  // setEnvironmentId() is called meanwhile.
  std::string env = environmentId_;
  std::weak_ptr<int> alive = life_;
  auto done = [this, alive, env](const HttpResponse& r) {
    // The lambda holds a bare this, which dangles once life_ is gone.
    if (alive.expired()) return;
    if (!r.transportOk) {
      complete(env, false, {}, {}, r.error);
      return;
    }
    if (!r.ok()) {
      complete(env, false, {}, {}, "the server answered " + std::to_string(r.status));
      return;
    }
    nlohmann::json body = nlohmann::json::parse(r.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
      complete(env, false, {}, {}, "the answer is not a JSON object of settings");
      return;
    }
    std::map<std::string, std::string> headers(r.headers.begin(), r.headers.end());
    complete(env, true, std::move(body), std::move(headers), {});
  };
  HttpResponse refused;
  if (settings_.baseUrl.empty()) refused.error = "no remote configuration address is set";
  else if (!safeId(env)) refused.error = "the environment identifier is empty or not a valid identifier";
  if (!refused.error.empty()) {
    // Goes through the client's queue instead of calling complete() here, so listeners do not run
    // inside fetch().
    http_.deliverLater(done, refused);
    return;
  }
  // Trailing slashes go, so that "host/api//" and "host/api" give the same URL.
  std::string base = settings_.baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  HttpRequest req;
  req.url = base + "/environments/" + env + "/settings";
  req.timeoutSeconds = settings_.timeoutSeconds;
  req.headers.emplace_back("Accept", "application/json");
  http_.send(std::move(req), done);
}

void RemoteConfigService::complete(const std::string& env, bool ok, nlohmann::json body,
                                   std::map<std::string, std::string> headers, const std::string& why) {
  ++completed_;
  ConfigResponse res;
  res.headers = std::move(headers);
  if (ok) {
    saveCache(env, body);
    // Copied, not moved, because the response below takes the body itself.
    settingsObj_ = body;
    settingsEnv_ = env;
    status_ = ConfigRequestStatus::Success;
    origin_ = ConfigOrigin::Remote;
    res.body = std::move(body);
  } else {
    if (settings_.baseUrl.empty()) log::info("Remote configuration: {}; using the offline copy", why);
    else log::warn("Remote configuration fetch failed: {}", why);
    status_ = ConfigRequestStatus::Failed;
    nlohmann::json cached;
    // After a good fetch of "dev", a failed one leaves its values in place: status becomes Failed
    // while origin stays Remote. Values held for another environment are replaced, if need be by
    // an empty object, so they are not read as this one's.
    if (settingsEnv_ == env && origin_ == ConfigOrigin::Remote) {
      // keep what this environment last answered
    } else if (loadCache(env, cached)) {
      settingsObj_ = std::move(cached);
      settingsEnv_ = env;
      origin_ = ConfigOrigin::Cached;
    } else {
      settingsObj_ = nlohmann::json::object();
      settingsEnv_ = env;
      origin_ = ConfigOrigin::Default;
    }
    res.body = settingsObj_;
  }
  res.origin = origin_;
  res.status = status_;
  FetchCompleted.invoke(res);
}

bool RemoteConfigService::loadCache(const std::string& env, nlohmann::json& out) const {
  fs::path p = cachePath(env);
  std::error_code ec;
  if (p.empty() || !fs::is_regular_file(p, ec)) return false;
  std::ifstream in(p, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // On failure out may hold a discarded value, which is why complete() passes a scratch object and
  // not settingsObj_.
  out = nlohmann::json::parse(text, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    log::warn("The cached remote configuration {} does not read; ignoring it", p.string());
    return false;
  }
  return true;
}

void RemoteConfigService::saveCache(const std::string& env, const nlohmann::json& body) const {
  fs::path p = cachePath(env);
  if (p.empty()) return;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  // Written beside the target and then renamed over it, so a write that is seen to fail leaves the
  // earlier copy in place. The inner block closes the stream before the rename.
  fs::path tmp = p;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << body.dump();
    if (!out) {
      log::warn("Could not keep the remote configuration in {}", p.string());
      return;
    }
  }
  fs::rename(tmp, p, ec);
  if (ec) log::warn("Could not keep the remote configuration in {}: {}", p.string(), ec.message());
}

bool RemoteConfigService::hasKey(const std::string& key) const { return settingsObj_.contains(key); }

int RemoteConfigService::getInt(const std::string& key, int def) const {
  auto it = settingsObj_.find(key);
  if (it == settingsObj_.end() || !it->is_number()) return def;
  double v = it->get<double>();
  // Casting a double outside int's range is undefined, so 2147483648 gives def while 2147483647
  // passes. A fraction is cut off: 3.9 reads as 3.
  if (!(v > -2147483648.0 && v < 2147483648.0)) return def;
  return static_cast<int>(v);
}

float RemoteConfigService::getFloat(const std::string& key, float def) const {
  auto it = settingsObj_.find(key);
  if (it == settingsObj_.end() || !it->is_number()) return def;
  return it->get<float>();
}

std::string RemoteConfigService::getString(const std::string& key, const std::string& def) const {
  auto it = settingsObj_.find(key);
  if (it == settingsObj_.end()) return def;
  if (it->is_string()) return it->get<std::string>();
  // A null counts as absent here, while getJson() returns it as the text "null".
  if (it->is_null()) return def;
  return it->dump();
}

std::string RemoteConfigService::getJson(const std::string& key, const std::string& def) const {
  auto it = settingsObj_.find(key);
  if (it == settingsObj_.end()) return def;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

}  // namespace dl
