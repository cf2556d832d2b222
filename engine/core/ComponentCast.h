#pragma once
// A dynamic_cast for components that remembers its answers. Component lookups by type run for every
// element, body and contact every frame, and GCC's dynamic_cast compares type names with strcmp at
// each step of the class walk. The offset from a Component subobject to its T subobject is fixed for
// a given most-derived class, so it is learnt once per (class, T) and reused. Entities and components
// live on the main thread; the table is per thread all the same.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace dl {

namespace detail {
inline constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;

template <typename T> struct CastTable {
  static constexpr size_t kSize = 128;  // power of two; far more than the classes one T is asked of
  const std::type_info* type[kSize] = {};
  std::ptrdiff_t offset[kSize] = {};
  size_t used = 0;
};
}  // namespace detail

template <typename T, typename From> T* componentCast(From* c) {
  static_assert(std::is_polymorphic_v<From>);
  if (!c) return nullptr;
  if constexpr (std::is_base_of_v<T, From>) {
    return static_cast<T*>(c);
  } else {
    using Table = detail::CastTable<std::remove_cv_t<T>>;
    static thread_local Table table;
    const std::type_info* ti = &typeid(*c);
    size_t i = (reinterpret_cast<uintptr_t>(ti) >> 4) & (Table::kSize - 1);
    for (size_t probe = 0; probe < Table::kSize; ++probe, i = (i + 1) & (Table::kSize - 1)) {
      if (table.type[i] == ti) {
        std::ptrdiff_t off = table.offset[i];
        if (off == detail::kNoCast) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<std::remove_cv_t<From>*>(c)) + off);
      }
      if (!table.type[i]) break;
    }
    T* t = dynamic_cast<T*>(c);
    if (table.used < Table::kSize / 2) {  // keep probes short; past that, plain dynamic_cast
      table.type[i] = ti;
      table.offset[i] = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : detail::kNoCast;
      ++table.used;
    }
    return t;
  }
}

}  // namespace dl
