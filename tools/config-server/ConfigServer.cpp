// The configuration server for development and tests. Serves a folder of environments on loopback:
//   GET  /environments/<id>/settings   the file <root>/<id>.json, read again on every request, so an
//                                      edited value reaches a running game at its next fetch
//   POST /collect                      an analytics collector: counts the events of a {"events": [...]} batch
//   GET  /control                      the state: modes and counters, as JSON
//   POST /control?fail=0|1&delay_ms=N&damage=0|1   changes the modes at run time
// Modes (also command-line flags): fail answers 503, delay waits before answering, damage cuts the body
// short so it no longer reads as JSON.
//
//   config-server --root DIR [--port N] [--fail] [--delay-ms N] [--damage]
// Prints "listening on http://127.0.0.1:<port>" once it accepts connections (--port 0: a free port).
#include <httplib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

httplib::Server* g_server = nullptr;
std::atomic<bool> g_fail{false}, g_damage{false};
std::atomic<int> g_delayMs{0};
std::atomic<long> g_fetches{0}, g_batches{0}, g_events{0};

void stop(int) {
  if (g_server) g_server->stop();
}

bool safeId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

void waitIfAsked() {
  int ms = g_delayMs.load();
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

nlohmann::json state() {
  return {{"fail", g_fail.load()}, {"damage", g_damage.load()}, {"delayMs", g_delayMs.load()},
          {"fetches", g_fetches.load()}, {"batches", g_batches.load()}, {"events", g_events.load()}};
}

int usage() {
  std::fprintf(stderr, "usage: config-server --root DIR [--port N] [--fail] [--delay-ms N] [--damage]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  fs::path root;
  int port = 8765;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--root") {
      const char* v = next();
      if (!v) return usage();
      root = v;
    } else if (a == "--port") {
      const char* v = next();
      if (!v) return usage();
      port = std::atoi(v);
    } else if (a == "--delay-ms") {
      const char* v = next();
      if (!v) return usage();
      g_delayMs = std::atoi(v);
    } else if (a == "--fail") {
      g_fail = true;
    } else if (a == "--damage") {
      g_damage = true;
    } else {
      return usage();
    }
  }
  std::error_code ec;
  if (root.empty() || !fs::is_directory(root, ec)) {
    std::fprintf(stderr, "config-server: --root must name a folder of environments\n");
    return 2;
  }

  httplib::Server server;
  g_server = &server;
  server.Get(R"(/environments/([^/]+)/settings)", [&](const httplib::Request& req, httplib::Response& res) {
    ++g_fetches;
    waitIfAsked();
    std::string id = req.matches[1];
    if (g_fail) {
      res.status = 503;
      res.set_content("{\"error\": \"told to fail\"}", "application/json");
      return;
    }
    if (!safeId(id)) {
      res.status = 400;
      return;
    }
    std::ifstream in(root / (id + ".json"), std::ios::binary);
    if (!in) {
      res.status = 404;
      res.set_content("{\"error\": \"no such environment\"}", "application/json");
      return;
    }
    std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (g_damage) body = body.substr(0, body.size() / 2);
    res.set_header("X-Environment", id);
    res.set_content(body, "application/json");
  });
  server.Post("/collect", [](const httplib::Request& req, httplib::Response& res) {
    waitIfAsked();
    if (g_fail) {
      res.status = 503;
      return;
    }
    auto j = nlohmann::json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("events") || !j["events"].is_array()) {
      res.status = 400;
      return;
    }
    ++g_batches;
    g_events += static_cast<long>(j["events"].size());
    res.set_content("{\"ok\": true}", "application/json");
  });
  server.Get("/control", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(state().dump(), "application/json");
  });
  server.Post("/control", [](const httplib::Request& req, httplib::Response& res) {
    if (req.has_param("fail")) g_fail = req.get_param_value("fail") == "1";
    if (req.has_param("damage")) g_damage = req.get_param_value("damage") == "1";
    if (req.has_param("delay_ms")) g_delayMs = std::atoi(req.get_param_value("delay_ms").c_str());
    res.set_content(state().dump(), "application/json");
  });

  std::signal(SIGINT, stop);
  std::signal(SIGTERM, stop);
  // Loopback only: this server is for one developer's machine and for tests.
  int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    std::fprintf(stderr, "config-server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("listening on http://127.0.0.1:%d\n", bound);
  std::fflush(stdout);
  bool ok = server.listen_after_bind();
  return ok ? 0 : 1;
}
