/*
 * Records device calls instead of carrying them out: a vibration raises a counter, and an address
 * joins a list once the http(s) check has accepted it.
 */
#include "engine/services/PlatformCalls.h"

#include <cctype>

#include "engine/core/Log.h"

namespace dl {

void PlatformCalls::vibrate(int milliseconds) {
  ++vibrations_;
  log::info("Vibrate for {} ms", milliseconds);
}

bool PlatformCalls::isWebAddress(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t scheme = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
  if (scheme == 0 || url.size() <= scheme || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>') return false;
  return true;
}

bool PlatformCalls::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    log::warn("Open URL refused: '{}' is not a web address", url.substr(0, 200));
    return false;
  }
  opened_.push_back(url);
  log::info("Open URL {}", url);
  return true;
}

}  // namespace dl
