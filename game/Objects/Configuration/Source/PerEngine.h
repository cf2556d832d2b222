#pragma once
// The single instance of a handler, one per engine (two games in one process keep theirs apart).
#include <unordered_map>

namespace dl {

class Engine;

template <class T> class PerEngine {
 public:
  static T* get(const Engine& e) {
    auto& m = map();
    auto it = m.find(&e);
    return it == m.end() ? nullptr : it->second;
  }
  static void set(const Engine& e, T* v) { map()[&e] = v; }
  static void clearIf(const Engine& e, const T* v) {
    auto& m = map();
    auto it = m.find(&e);
    if (it != m.end() && it->second == v) m.erase(it);
  }

 private:
  static std::unordered_map<const Engine*, T*>& map() {
    static std::unordered_map<const Engine*, T*> m;
    return m;
  }
};

}  // namespace dl
