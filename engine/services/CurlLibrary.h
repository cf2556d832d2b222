#pragma once
// libcurl, opened on the first request: a run that never talks to a server (no remote configuration
// address, no analytics upload) never loads it nor the TLS, compression and directory libraries it links.
#include <curl/curl.h>

namespace dl {

#define DL_CURL_FUNCTIONS(X) \
  X(global_init) X(easy_init) X(easy_setopt) X(easy_perform) X(easy_getinfo) X(easy_strerror) \
  X(easy_cleanup) X(slist_append) X(slist_free_all)

struct CurlLibrary {
#define DL_CURL_FIELD(name) decltype(&::curl_##name) name = nullptr;
  DL_CURL_FUNCTIONS(DL_CURL_FIELD)
#undef DL_CURL_FIELD
};

// The client's functions, loaded and globally initialised once, on any thread; nullptr, with the reason
// in `why`, when the library cannot be loaded.
const CurlLibrary* curlLibrary(const char** why = nullptr);

}  // namespace dl
