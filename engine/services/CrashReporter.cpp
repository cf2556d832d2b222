/*
 * Catches fatal signals and leaves a small text report for the next start to read. install() fills
 * global buffers with the paths and build text, because the handler is a plain function that gets
 * no object and may not allocate. On a crash the handler writes a temporary file, renames it into
 * place and raises the signal again under its earlier disposition. takePendingReport() later reads
 * that file and removes it, while checkDependencies() tests the folder on its own thread.
 */
#include "engine/services/CrashReporter.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace dl {
namespace fs = std::filesystem;

namespace {
// Everything the handler needs is prepared here before any crash: it may not allocate or format.
constexpr size_t kPathMax = 4096;
char gReportPath[kPathMax];
char gTempPath[kPathMax];
char gBuild[128];
std::atomic<bool> gInstalled{false};
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE};
// What each signal did before the first install (the default, or a sanitizer's own handler): the crash
// goes on to it once the report is written.
struct sigaction gPrevious[std::size(kSignals)];
// Set after the first install, so a second one does not save our own handler as the previous one;
// a crash would then be raised into it again and again.
bool gSavedPrevious = false;

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (floating-point error)";
  }
  return "a fatal signal";
}

// Counts the length by hand and goes on after a partial write. An error ends it quietly, since the
// handler has nobody to report it to.
void put(int fd, const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

// Digits are filled from the end of the buffer, low digit first: 139 stores 9, 3, 1 and prints
// from the 1. The do loop makes 0 print as "0". The 31 places hold any 64-bit value in base 10 or
// 16.
void putNumber(int fd, unsigned long long v, int base = 10) {
  char buf[32];
  int i = 31;
  buf[i] = 0;
  do {
    buf[--i] = "0123456789abcdef"[v % static_cast<unsigned>(base)];
    v /= static_cast<unsigned>(base);
  } while (v && i > 0);
  put(fd, buf + i);
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
  const int fd = ::open(gTempPath, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    put(fd, "Dashline crash report\nsignal: ");
    putNumber(fd, static_cast<unsigned>(sig));
    put(fd, " ");
    put(fd, signalName(sig));
    put(fd, "\naddress: 0x");
    putNumber(fd, reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), 16);
    put(fd, "\npid: ");
    putNumber(fd, static_cast<unsigned long long>(::getpid()));
    put(fd, "\ntime: ");
    putNumber(fd, static_cast<unsigned long long>(::time(nullptr)));
    put(fd, "\nbuild: ");
    put(fd, gBuild);
    put(fd, "\n");
    ::fsync(fd);
    ::close(fd);
    ::rename(gTempPath, gReportPath);  // whole or not at all
  }
  // The signal then does what it did without us (ends the process, or reaches a sanitizer's handler).
  for (size_t i = 0; i < std::size(kSignals); ++i)
    if (kSignals[i] == sig) {
      ::sigaction(sig, &gPrevious[i], nullptr);
      ::raise(sig);
      // The signal is blocked while its own handler runs, so the raise stays pending and takes
      // effect after this return.
      return;
    }
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
}

// The + 1 is the terminating zero: 4095 characters fit, 4096 do not.
bool copyInto(char* dst, const std::string& src) {
  if (src.size() + 1 > kPathMax) return false;
  std::memcpy(dst, src.c_str(), src.size() + 1);
  return true;
}
}  // namespace

CrashReporter::CrashReporter(fs::path dataDir, std::string build) : dataDir_(std::move(dataDir)), build_(std::move(build)) {}

CrashReporter::~CrashReporter() {
  if (check_.joinable()) check_.join();
}

void CrashReporter::checkDependencies(std::function<void(int status)> done) {
  // Assigning to a std::thread that is still joinable ends the program, so an earlier check is
  // waited for first.
  if (check_.joinable()) check_.join();
  fs::path dir = dataDir_;
  check_ = std::thread([dir, done = std::move(done)] {
    int status = 0;
    std::error_code ec;
    if (dir.empty()) status = 1;  // nowhere to write
    else if (!fs::is_directory(dir, ec) && !fs::create_directories(dir, ec)) status = 2;
    else {
      const fs::path probe = dir / ".crash-probe";
      { std::ofstream(probe) << "ok"; }
      if (!fs::exists(probe, ec)) status = 3;  // the folder takes no files
      fs::remove(probe, ec);
    }
    if (done) done(status);
  });
}

bool CrashReporter::install() {
  if (dataDir_.empty()) return false;
  const std::string report = (dataDir_ / kReportFile).string();
  if (!copyInto(gReportPath, report) || !copyInto(gTempPath, report + ".tmp")) {
    log::error("Crash reports: the data folder's path is too long for the report");
    return false;
  }
  std::snprintf(gBuild, sizeof gBuild, "%s", build_.c_str());
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = onFatalSignal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  bool ok = true;
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction* previous = gSavedPrevious ? nullptr : &gPrevious[i];
    // The call stands before && ok, so the remaining signals are still installed after one has
    // failed.
    ok = ::sigaction(kSignals[i], &sa, previous) == 0 && ok;
  }
  gSavedPrevious = true;
  gInstalled = ok;
  return ok;
}

bool CrashReporter::installed() const { return gInstalled; }

std::optional<std::string> CrashReporter::takePendingReport() {
  if (dataDir_.empty()) return std::nullopt;
  const fs::path file = dataDir_ / kReportFile;
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.size() > 64 * 1024) text.resize(64 * 1024);  // a report is a few lines; more is damage
  in.close();
  // A failed removal is only logged, and the same report then comes back at the next call.
  fs::remove(file, ec);
  if (ec) log::warn("Crash reports: {} could not be removed ({})", file.string(), ec.message());
  return text;
}

}  // namespace dl
