/*
 * Loads libcurl at run time on the first call and keeps the result, good or bad, for the rest of
 * the process.
 */
#include "engine/services/CurlLibrary.h"

#include <string>

#include "engine/core/SharedLibrary.h"

namespace dl {

const CurlLibrary* curlLibrary(const char** why) {
  static std::string error;
  static const CurlLibrary* loaded = []() -> const CurlLibrary* {
    static SharedLibrary so("libcurl.so.4");
    static CurlLibrary lib;
    bool ok = so.loaded();
// Binding stops at the first missing name, since && skips the rest; easy_init, for example, looks
// up "curl_easy_init".
#define DL_CURL_BIND(name) ok = ok && so.bind(lib.name, "curl_" #name);
    DL_CURL_FUNCTIONS(DL_CURL_BIND)
#undef DL_CURL_BIND
    if (!ok) {
      error = "the HTTP client library cannot be loaded (" + so.error() + ")";
      return nullptr;
    }
    if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      error = "the HTTP client library cannot start";
      return nullptr;
    }
    return &lib;
  }();
  if (why) *why = error.c_str();
  return loaded;
}

}  // namespace dl
