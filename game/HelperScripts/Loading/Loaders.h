#pragma once
// Loaders: preparations that run one after another in a chain. An AsyncLoader's Load is a stepped
// routine (ready when it has finished); a Loader's Load runs at once and answers success.
#include "engine/core/Component.h"
#include <string>

#include "engine/core/Routine.h"

namespace dl {

class AsyncLoader : public Component {
 public:
  bool loadOnStart = false;  // starts itself one frame after it first runs
  bool loadOnAwake = false;  // starts itself at once when it first runs (only when loadOnStart is false)

  // The loading routine; the default waits one frame and reports that it was not replaced.
  virtual Routine Load();

 protected:
  void onStart() override;

 private:
  Routine selfStart();
};

class Loader : public Component {
 public:
  bool loadOnStart = false;
  bool loadOnAwake = false;

  // The default logs that it was not replaced and answers true.
  virtual bool Load();

 protected:
  void onCreate() override;
  void onStart() override;
};

}  // namespace dl
