/*
 * Wraps dlopen() and dlsym(), keeping the loader's message as the error text.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace dl {

SharedLibrary::SharedLibrary(const char* file) : file_(file) {
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = why ? why : file_ + " cannot be opened";
  }
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  // Drops an older message, so the dlerror() below tells of this lookup.
  dlerror();
  void* p = dlsym(handle_, name);
  if (!p) {
    const char* why = dlerror();
    error_ = why ? why : file_ + " has no " + name;
  }
  return p;
}

}  // namespace dl
