#pragma once
// Data assets: named objects loaded from content/assets, one instance per name for the whole run.
#include "engine/core/Object.h"

namespace dl {

class Asset : public Object {
 public:
  // After every asset is loaded and its fields are set (all references resolve by then).
  virtual void onLoaded() {}
  // Text form used by reports and value displays.
  virtual std::string toString() const { return name(); }
  // Channels report how often they were called (the run report); other assets answer -1.
  virtual int reportCallCount() const { return -1; }
};

}  // namespace dl
