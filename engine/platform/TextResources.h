#pragma once
// Text resources by name ("config", "PreBuildConfig"): files under <root>, looked up as <name>.txt,
// then <name>.json, then <name> itself. The default root is content/text (the app sets its own).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Paths.h"
#include "engine/core/Systems.h"

namespace dl {

class TextResources {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::TextResources;
  TextResources();  // root content/text, relative to the working folder
  explicit TextResources(std::filesystem::path root) : root_(std::move(root)) {}

  void setRoot(const std::filesystem::path& root) { root_ = root; }
  const std::filesystem::path& root() const { return root_; }

  // The whole file, byte for byte; std::nullopt with a logged warning when it is missing or unreadable.
  // Names that would leave the root (absolute paths, "..") are refused the same way.
  std::optional<std::string> load(std::string_view name) const;
  bool exists(std::string_view name) const;

 private:
  std::optional<std::filesystem::path> find(std::string_view name) const;
  std::filesystem::path root_;
};

}  // namespace dl
