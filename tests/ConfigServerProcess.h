#pragma once
// Starts the real configuration server (build/bin/config-server, beside the test binary) on a free
// loopback port for one test, with a folder of environments the test writes, and stops it at the end.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace dl::test {

class ConfigServerProcess {
 public:
  // `flags`: extra command-line flags (--fail, --delay-ms N, --damage).
  explicit ConfigServerProcess(std::vector<std::string> flags = {}) {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("dashline-envs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path() / "config-server";
    // Everything the child needs is made before fork: other threads may hold the allocator's lock.
    std::vector<std::string> args = {exe.string(), "--root", root_.string(), "--port", "0"};
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line tells the address; give the server a few seconds to start.
    std::string line;
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until && line.find('\n') == std::string::npos) {
      char buf[256];
      ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n > 0) line.append(buf, static_cast<size_t>(n));
      else if (n == 0) break;
      else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::close(out[0]);
    const std::string tag = "listening on ";
    auto at = line.find(tag);
    if (at != std::string::npos) url_ = line.substr(at + tag.size(), line.find('\n', at) - at - tag.size());
  }
  ~ConfigServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ConfigServerProcess(const ConfigServerProcess&) = delete;
  ConfigServerProcess& operator=(const ConfigServerProcess&) = delete;

  bool running() const { return !url_.empty(); }
  const std::string& url() const { return url_; }
  // Writes (or replaces) an environment's settings; the server reads the file at every request.
  void writeEnvironment(const std::string& id, const nlohmann::json& settings) const {
    std::ofstream(root_ / (id + ".json")) << settings.dump(1);
  }

 private:
  static int& counter() {
    static int c = 0;
    return c;
  }
  std::filesystem::path root_;
  pid_t pid_ = -1;
  std::string url_;
};

}  // namespace dl::test
