#pragma once
// A shared library opened at run time, the first time a run needs it, by its packaged file name. What
// only some runs use (the mixer of a real audio device, the PNG codec of a screenshot, the HTTP client
// of a fetch) then costs a headless start nothing: a linked library, and every library it links, is
// loaded and initialised before main() whether or not the run calls it.
#include <string>

namespace dl {

class SharedLibrary {
 public:
  // Opens `file`, searched like a linked library. The library stays loaded for the rest of the process
  // (its code may run from exit handlers): there is no close.
  explicit SharedLibrary(const char* file);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  // Why the library or the last symbol asked for is missing ("" when nothing is).
  const std::string& error() const { return error_; }
  // Sets `fn` to the function `name`, or to nullptr (error() says why); true when found.
  template <class F> bool bind(F*& fn, const char* name) {
    fn = reinterpret_cast<F*>(symbol(name));
    return fn != nullptr;
  }

 private:
  void* symbol(const char* name);

  void* handle_ = nullptr;
  std::string file_;
  std::string error_;
};

}  // namespace dl
