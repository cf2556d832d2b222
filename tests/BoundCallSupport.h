#pragma once
// Test support: binds a component's registered operation to a bound callback list, as scene data would.
#include <gtest/gtest.h>

#include "engine/data/BoundEvent.h"
#include "engine/data/TypeRegistry.h"

namespace dl::test {

// Appends "call `method` of `target`" to a bound list.
inline void bindCall(BoundEventBase& list, Component* target, const char* method) {
  auto& reg = TypeRegistry::instance();
  BoundCall call;
  call.target = Handle<Component>(target);
  call.method = reg.findMethod(*reg.typeOf(*target), method);
  ASSERT_NE(call.method, nullptr) << method;
  list.addCall(std::move(call));
}

}  // namespace dl::test
