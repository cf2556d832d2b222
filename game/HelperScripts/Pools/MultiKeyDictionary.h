#pragma once
// A two-level map: K1 -> (K2 -> V). Reading by K1 creates the inner map when missing.
#include <map>

namespace dl {

template <typename K1, typename K2, typename V>
class MultiKeyDictionary {
 public:
  std::map<K2, V>& operator[](const K1& k1) { return map_[k1]; }
  // True when an inner map exists for k1 and holds k2; creates nothing.
  bool ContainsKey(const K1& k1, const K2& k2) const {
    auto it = map_.find(k1);
    return it != map_.end() && it->second.count(k2) != 0;
  }
  bool ContainsKey(const K1& k1) const { return map_.count(k1) != 0; }
  size_t size() const { return map_.size(); }
  auto begin() { return map_.begin(); }
  auto end() { return map_.end(); }

 private:
  std::map<K1, std::map<K2, V>> map_;
};

}  // namespace dl
