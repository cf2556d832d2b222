/*
 * Hands out one shared static string, so the returned reference stays valid.
 */
#include "engine/core/Object.h"

namespace dl {
const std::string& Object::typeName() const {
  static const std::string none;
  return none;
}
}  // namespace dl
