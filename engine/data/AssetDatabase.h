#pragma once
// Every asset of content/assets, loaded once; one instance per name for the whole run. One per engine
// (engine.system<AssetDatabase>()).
// A file holds one asset {"type": "FloatVariable", "name": "Stamina", ...fields}, a list of them,
// or {"assets": [...]}. A missing "name" takes the file's name.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Systems.h"
#include "engine/data/Asset.h"

namespace dl {

class AssetDatabase {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Assets;

  // Loads every .json under `folder`; returns the number of errors (each already logged, and also
  // appended to `errors` when given). Files are named relative to `contentRoot` in messages
  // ("assets/Values.json: /0/value: ...").
  int loadFolder(const std::filesystem::path& folder, const std::filesystem::path& contentRoot);
  int loadFolder(const std::filesystem::path& folder, const std::filesystem::path& contentRoot,
                 std::vector<std::string>* errors);
  // Loads assets from one document (tests and tools); `file` is used in messages.
  int loadDocument(const std::string& file, const std::string& text);
  int loadDocument(const std::string& file, const std::string& text, std::vector<std::string>* errors);

  Asset* find(const std::string& name) const;
  template <typename T> T* get(const std::string& name) const { return dynamic_cast<T*>(find(name)); }
  template <typename T> std::vector<T*> allOf() const {
    std::vector<T*> out;
    for (auto& a : order_)
      if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
    return out;
  }
  const std::vector<std::shared_ptr<Asset>>& all() const { return order_; }
  // Adds an asset made at run time; a second asset under the same name is refused (returns the first).
  Asset* add(std::shared_ptr<Asset> a);
  void clear();

 private:
  std::map<std::string, std::shared_ptr<Asset>> byName_;
  std::vector<std::shared_ptr<Asset>> order_;
};

}  // namespace dl
