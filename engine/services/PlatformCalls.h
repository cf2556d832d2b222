#pragma once
// The device's small calls, as the desktop makes them: a short vibration and opening a web address
// with the system's handler. There is no motor and the game opens no programs, so both are logged
// and counted (tests and the report read them). Only http and https addresses are accepted: an
// address from content or configuration never reaches a shell or another kind of handler.
#include <string>
#include <vector>

namespace dl {

class PlatformCalls {
 public:
  void vibrate(int milliseconds = 40);
  // False (logged) for an address that is not a plain http(s) one.
  bool openUrl(const std::string& url);
  static bool isWebAddress(const std::string& url);

  int vibrations() const { return vibrations_; }
  const std::vector<std::string>& openedUrls() const { return opened_; }

 private:
  int vibrations_ = 0;
  std::vector<std::string> opened_;
};

}  // namespace dl
