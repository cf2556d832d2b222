#pragma once
// Localized texts from CSV tables (content/localization/*.csv). Each table's first row is
// `key,en,de,...`: a key column, then one column per language code. A row whose key is "LANGUAGE_NAME"
// gives each language's display name. Several tables are merged; a later duplicate key wins (warned).
//
// Lookups never fail: a missing key returns the key itself, a missing translation falls back to
// English; each such case is warned once per key (and language).
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Systems.h"

namespace dl {

class PreferencesStore;

// What is wrong with one table's bytes, as the content check reports it ("empty", "binary data ...",
// "unterminated quoted field ...", "no language columns"); empty when the table is usable.
std::vector<std::string> localizationTableProblems(std::string_view csv);
// Every "*.csv" entry of a localization folder checked: entries that are not files and tables with
// problems give "<prefix><name>: <problem>" each. Returns the number of tables read.
int checkLocalizationFolder(const std::filesystem::path& dir, const std::string& prefix,
                            std::vector<std::string>& problems);

class Localization {
 public:
  static constexpr SystemSlot kSystemSlot = SystemSlot::Localization;
  static constexpr const char* kPrefsKey = "SelectedLanguage";
  static constexpr const char* kFallbackLanguage = "en";
  static constexpr const char* kLanguageNameKey = "LANGUAGE_NAME";

  struct Language {
    std::string code;         // column header, e.g. "de"
    std::string displayName;  // from the LANGUAGE_NAME row, else the code
  };

  // The store keeps the chosen language under "SelectedLanguage"; it may be null (nothing persisted).
  explicit Localization(PreferencesStore* prefs = nullptr) : prefs_(prefs) {}
  void setPreferences(PreferencesStore* prefs) { prefs_ = prefs; }

  // Loads every *.csv in the folder in file-name order, then applies the saved language (see
  // applySavedLanguage). Returns false when the folder has no readable table (logged).
  bool loadFolder(const std::filesystem::path& dir);
  bool loadFile(const std::filesystem::path& file);
  // Parses one table; `source` names it in messages. Malformed rows are warned about and skipped.
  bool loadCsv(std::string_view csv, std::string_view source);
  void clear();
  // Switches to the language saved in the preferences when it is known (without persisting again);
  // else keeps the current language, falling back to English or the first language loaded.
  void applySavedLanguage();

  std::string text(std::string_view key) const;
  bool hasKey(std::string_view key) const { return table_.count(std::string(key)) != 0; }

  // text(key) with "{0}", "{1}", ... replaced by args; "{{" and "}}" give literal braces. A placeholder
  // without an argument stays as written; unused arguments are ignored. Both are warned once per key.
  std::string format(std::string_view key, const std::vector<std::string>& args) const;
  template <typename A0, typename... As>
    requires(!std::is_same_v<std::remove_cvref_t<A0>, std::vector<std::string>>)
  std::string format(std::string_view key, A0&& a0, As&&... rest) const {
    return format(key, std::vector<std::string>{toArg(std::forward<A0>(a0)), toArg(std::forward<As>(rest))...});
  }
  // The placeholder substitution alone; problems are reported under `context` (warned once per context).
  std::string formatPattern(std::string_view pattern, const std::vector<std::string>& args, std::string_view context) const;

  const std::vector<Language>& languages() const { return languages_; }
  const std::string& currentLanguage() const { return current_; }
  // Switches language, persists the choice and notifies onLanguageChanged. An unknown code is logged
  // and the current language stays (returns false). Choosing the current language does nothing.
  bool setLanguage(std::string_view code);
  bool hasLanguage(std::string_view code) const;

  CallbackList<> onLanguageChanged;

 private:
  template <typename T>
  static std::string toArg(T&& v) {
    if constexpr (std::is_arithmetic_v<std::remove_cvref_t<T>>) return fmt::format("{}", v);
    else return std::string(std::forward<T>(v));
  }
  bool warnOnce(std::string tag) const { return warned_.insert(std::move(tag)).second; }
  const std::string* lookup(const std::string& key, const std::string& lang) const;

  PreferencesStore* prefs_ = nullptr;
  // key -> language code -> text (empty cells are not stored)
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> table_;
  std::vector<Language> languages_;
  std::string current_ = kFallbackLanguage;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace dl
