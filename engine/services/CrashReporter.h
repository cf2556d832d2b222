#pragma once
// The crash reporter: a handler of the fatal signals (segmentation fault, abort, bus error, illegal
// instruction, floating-point error) that writes a short report into the data folder, then lets the
// signal end the process as it would have. The handler uses only async-signal-safe calls (open, write,
// fsync, close, rename, time, sigaction, raise) on text prepared before the crash. The next start reads
// the report, logs it and removes it (takePendingReport).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace dl {

class CrashReporter {
 public:
  static constexpr const char* kReportFile = "crash-report.txt";

  explicit CrashReporter(std::filesystem::path dataDir, std::string build = "dev");
  ~CrashReporter();
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  // Checks on a worker thread that reports can be written (the data folder exists and takes files);
  // `done` is called there with 0 when they can, another status when not.
  void checkDependencies(std::function<void(int status)> done);
  // Installs the handlers for this process (the last reporter installed writes the report).
  bool install();
  bool installed() const;
  // The report a crash of an earlier run left, removed once read; nullopt without one.
  std::optional<std::string> takePendingReport();

  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  std::filesystem::path dataDir_;
  std::string build_;
  std::thread check_;
};

}  // namespace dl
