#include "engine/platform/Localization.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/platform/Csv.h"
#include "engine/platform/PreferencesStore.h"

namespace dl {
namespace fs = std::filesystem;

namespace {
std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}
}  // namespace

void Localization::clear() {
  table_.clear();
  languages_.clear();
  warned_.clear();
}

bool Localization::loadFolder(const fs::path& dir) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".csv") files.push_back(it->path());
  if (ec && files.empty()) {
    log::error("Localization: cannot read the folder \"{}\" ({})", dir.string(), ec.message());
    return false;
  }
  std::sort(files.begin(), files.end());
  bool any = false;
  for (const auto& f : files) any = loadFile(f) || any;
  if (!any) log::error("Localization: no readable table in \"{}\"", dir.string());
  applySavedLanguage();
  return any;
}

bool Localization::loadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::error("Localization: cannot open \"{}\"", file.string());
    return false;
  }
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return loadCsv(text, file.string());
}

bool Localization::loadCsv(std::string_view csv, std::string_view source) {
  CsvResult parsed = parseCsv(csv);
  if (!parsed.error.empty()) log::warn("Localization: {}: {}", source, parsed.error);
  if (parsed.rows.empty()) {
    log::error("Localization: {} has no header row", source);
    return false;
  }
  // Header: column 0 names the key column, the others are language codes (blank ones are ignored).
  const CsvRow& header = parsed.rows[0];
  std::vector<std::string> codes;
  for (size_t c = 1; c < header.size(); ++c) {
    codes.push_back(trim(header[c]));
    if (codes.back().empty() || hasLanguage(codes.back())) continue;
    languages_.push_back({codes.back(), codes.back()});
  }
  if (codes.empty()) {
    log::error("Localization: {} has no language columns", source);
    return false;
  }
  bool warnedWide = false;
  for (size_t r = 1; r < parsed.rows.size(); ++r) {
    const CsvRow& row = parsed.rows[r];
    std::string key = trim(row[0]);
    if (key.empty()) {
      bool blank = std::all_of(row.begin(), row.end(), [](const std::string& f) { return trim(f).empty(); });
      if (!blank) log::warn("Localization: {} line {}: row without a key skipped", source, parsed.lines[r]);
      continue;
    }
    if (row.size() > codes.size() + 1 && !warnedWide) {
      log::warn("Localization: {} line {}: more cells than language columns; extra cells ignored", source, parsed.lines[r]);
      warnedWide = true;
    }
    auto [it, fresh] = table_.try_emplace(key);
    if (!fresh) {
      log::warn("Localization: {} line {}: duplicate key \"{}\" replaces the earlier entry", source, parsed.lines[r], key);
      it->second.clear();
    }
    for (size_t c = 1; c < row.size() && c <= codes.size(); ++c)
      if (!codes[c - 1].empty() && !row[c].empty()) it->second[codes[c - 1]] = row[c];
  }
  if (auto names = table_.find(kLanguageNameKey); names != table_.end())
    for (auto& lang : languages_)
      if (auto n = names->second.find(lang.code); n != names->second.end()) lang.displayName = trim(n->second);
  return true;
}

void Localization::applySavedLanguage() {
  if (prefs_ && prefs_->hasKey(kPrefsKey)) {
    std::string saved = prefs_->getString(kPrefsKey);
    if (hasLanguage(saved)) {
      current_ = saved;
      return;
    }
    log::warn("Localization: saved language \"{}\" is not available; keeping \"{}\"", saved, current_);
  }
  if (!hasLanguage(current_) && !languages_.empty())
    current_ = hasLanguage(kFallbackLanguage) ? std::string(kFallbackLanguage) : languages_.front().code;
}

bool Localization::hasLanguage(std::string_view code) const {
  return std::any_of(languages_.begin(), languages_.end(), [&](const Language& l) { return l.code == code; });
}

bool Localization::setLanguage(std::string_view code) {
  if (!hasLanguage(code)) {
    log::warn("Localization: unknown language \"{}\"; staying on \"{}\"", code, current_);
    return false;
  }
  if (code == current_) return true;
  current_ = std::string(code);
  if (prefs_) prefs_->setString(kPrefsKey, current_);
  onLanguageChanged.invoke();
  return true;
}

const std::string* Localization::lookup(const std::string& key, const std::string& lang) const {
  auto row = table_.find(key);
  if (row == table_.end()) return nullptr;
  auto cell = row->second.find(lang);
  return cell == row->second.end() ? nullptr : &cell->second;
}

std::string Localization::text(std::string_view keyView) const {
  std::string key(keyView);
  if (!table_.count(key)) {
    if (warnOnce("key:" + key)) log::warn("Localization: missing key \"{}\"", key);
    return key;
  }
  if (const std::string* t = lookup(key, current_)) return *t;
  if (const std::string* en = lookup(key, kFallbackLanguage)) {
    if (warnOnce("lang:" + current_ + ":" + key))
      log::warn("Localization: key \"{}\" has no \"{}\" text; using English", key, current_);
    return *en;
  }
  if (warnOnce("lang:" + current_ + ":" + key))
    log::warn("Localization: key \"{}\" has neither a \"{}\" nor an English text", key, current_);
  return key;
}

std::string Localization::format(std::string_view key, const std::vector<std::string>& args) const {
  return formatPattern(text(key), args, key);
}

std::string Localization::formatPattern(std::string_view pattern, const std::vector<std::string>& args,
                                        std::string_view context) const {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::vector<bool> used(args.size(), false);
  bool missing = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t j = i + 1;
      while (j < pattern.size() && j - i <= 9 && pattern[j] >= '0' && pattern[j] <= '9') ++j;
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}') {
        size_t index = std::stoul(std::string(pattern.substr(i + 1, j - i - 1)));
        if (index < args.size()) {
          out += args[index];
          used[index] = true;
        } else {
          out.append(pattern.substr(i, j - i + 1));
          missing = true;
        }
        i = j;
        continue;
      }
    }
    out += c;
  }
  if (missing && warnOnce("fmt-missing:" + std::string(context)))
    log::warn("Localization: \"{}\" refers to an argument that was not given ({} given)", context, args.size());
  if (std::find(used.begin(), used.end(), false) != used.end() && warnOnce("fmt-extra:" + std::string(context)))
    log::warn("Localization: \"{}\" was given {} arguments but does not use them all", context, args.size());
  return out;
}

}  // namespace dl
