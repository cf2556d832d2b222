#pragma once
// Runs the real dashline executable (built beside the test binary) with a command line and gives its
// exit status and output (stdout and stderr together).
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace dl::test {

struct AppResult {
  int status = -1;
  std::string output;
};

inline std::filesystem::path dashlineExecutable() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "dashline";
}

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline AppResult runDashline(const std::vector<std::string>& args) {
  std::string cmd = shellQuote(dashlineExecutable().string());
  for (auto& a : args) {
    cmd += ' ';
    cmd += shellQuote(a);
  }
  cmd += " 2>&1";
  AppResult r;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}

}  // namespace dl::test
