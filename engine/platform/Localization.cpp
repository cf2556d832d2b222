/*
 * Merges CSV tables into one map of key to language to text and answers lookups from it: first the
 * current language, then English, then the key itself. loadFolder passes the files in name order
 * through loadFile to loadCsv, which adds languages and cells, and then lets applySavedLanguage
 * choose the language. Tables and languages add up over several loads until clear(). The lookups
 * are const but still record in warned_ which problems were logged. The folder check uses the same
 * file reader and UTF-8 test without needing a Localization object.
 */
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
  // Nothing but blanks: substr would throw if its start were npos.
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}
}  // namespace

// Keeps current_ and the preferences pointer, so a reload can return to the same language.
// Emptying warned_ lets old problems be logged again for the new tables.
void Localization::clear() {
  table_.clear();
  languages_.clear();
  warned_.clear();
}

bool Localization::loadFolder(const fs::path& dir) {
  std::error_code ec;
  std::vector<fs::path> files;
  // Only files: a folder named "x.csv" is not a table.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".csv" && it->is_regular_file(ec)) files.push_back(it->path());
  // A listing that breaks off halfway still loads the files found so far; it counts as a failure
  // when there are none.
  if (ec && files.empty()) {
    log::error("Localization: cannot read the folder \"{}\" ({})", dir.string(), ec.message());
    return false;
  }
  // Directory order is unspecified, and the order decides which duplicate key wins and which
  // language comes first.
  std::sort(files.begin(), files.end());
  bool any = false;
  // loadFile stands on the left of || so that it runs for each file; the other way round, loading
  // would stop after the first success.
  for (const auto& f : files) any = loadFile(f) || any;
  if (!any) log::error("Localization: no readable table in \"{}\"", dir.string());
  applySavedLanguage();
  return any;
}

namespace {
bool readFile(const fs::path& file, std::string& text) {
  std::error_code ec;
  // On Linux an ifstream can open a directory and fail only when it is read, so the type is tested
  // first.
  if (!fs::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  // The iterators read straight from the stream buffer, where a read error can surface as an
  // exception.
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return false;
  }
  return !in.bad();
}

// Steps from lead byte to lead byte, with n the number of continuation bytes that must follow. For
// C3 A9, C3 gives n = 1, A9 has the 10xxxxxx form, and i moves on by 2. badAt is the offset of the
// sequence's lead byte, even when a later byte is the wrong one.
bool validUtf8(std::string_view s, size_t& badAt) {
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // C0 and C1 could only encode ASCII in two bytes, which UTF-8 forbids. The last test catches a
    // sequence cut off by the end of the text, before the loop below would read past it.
    if (n < 0 || (n == 1 && c < 0xC2) || (n > 0 && i + n >= s.size())) { badAt = i; return false; }
    for (int k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { badAt = i; return false; }
    i += n + 1;
  }
  return true;
}
}  // namespace

// Binary data ends the check with a single message, since parsing it would only add noise; the CSV
// problems after that can add up. A file holding just a byte-order mark passes the first three
// tests and is reported as having no header row.
std::vector<std::string> localizationTableProblems(std::string_view csv) {
  std::vector<std::string> out;
  if (csv.empty()) return {"the table is empty"};
  if (size_t nul = csv.find('\0'); nul != std::string_view::npos) return {"binary data (a zero byte at byte " + std::to_string(nul) + ")"};
  if (size_t bad = 0; !validUtf8(csv, bad)) return {"binary data (not UTF-8 text at byte " + std::to_string(bad) + ")"};
  CsvResult parsed = parseCsv(csv);
  if (!parsed.error.empty()) out.push_back(parsed.error);
  if (parsed.rows.empty()) out.push_back("no header row");
  else if (parsed.rows[0].size() < 2) out.push_back("no language columns in the header row");
  return out;
}

int checkLocalizationFolder(const fs::path& dir, const std::string& prefix, std::vector<std::string>& problems) {
  std::error_code ec;
  std::vector<fs::path> entries;
  // Unlike loadFolder this keeps entries that are not regular files, so that they can be reported
  // below. A folder that cannot be listed gives 0 and adds no problem.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".csv") entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  int tables = 0;
  for (const auto& p : entries) {
    std::string name = prefix + p.filename().string();
    std::string text;
    if (!fs::is_regular_file(p, ec)) { problems.push_back(name + ": not a file"); continue; }
    if (!readFile(p, text)) { problems.push_back(name + ": cannot be read"); continue; }
    // Counted before the content is judged, so a table with problems is still a table read.
    ++tables;
    for (auto& why : localizationTableProblems(text)) problems.push_back(name + ": " + why);
  }
  return tables;
}

bool Localization::loadFile(const fs::path& file) {
  std::string text;
  if (!readFile(file, text)) {
    log::error("Localization: cannot read \"{}\"", file.string());
    return false;
  }
  return loadCsv(text, file.string());
}

// Binary input is refused before anything is merged, so it leaves the table and the language list
// as they were. An unterminated quote is only a warning, and the rows that were parsed are still
// used.
bool Localization::loadCsv(std::string_view csv, std::string_view source) {
  if (size_t bad = 0; csv.find('\0') != std::string_view::npos || !validUtf8(csv, bad)) {
    log::error("Localization: {} is not a text table (binary data); skipped", source);
    return false;
  }
  CsvResult parsed = parseCsv(csv);
  if (!parsed.error.empty()) log::warn("Localization: {}: {}", source, parsed.error);
  if (parsed.rows.empty()) {
    log::error("Localization: {} has no header row", source);
    return false;
  }
  // Header: column 0 names the key column, the others are language codes (blank ones are ignored).
  const CsvRow& header = parsed.rows[0];
  // Blank codes are kept here so that codes[c - 1] stays the language of column c: the header
  // "key,en,,de" gives {"en", "", "de"}, and column 3 finds "de" at index 2.
  std::vector<std::string> codes;
  for (size_t c = 1; c < header.size(); ++c) {
    codes.push_back(trim(header[c]));
    // Also true for a code from an earlier table or an earlier column, which keeps each code in
    // languages_ once.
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
    // row[0] exists because the parser ends a field before it stores a row.
    std::string key = trim(row[0]);
    if (key.empty()) {
      // A line of bare commas reaches this point as a row of empty cells and is passed over
      // silently.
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
      // The earlier row goes as a whole, not language by language: if the first table had "en" and
      // "de" for a key and the later one has only "en", the "de" text is gone.
      it->second.clear();
    }
    for (size_t c = 1; c < row.size() && c <= codes.size(); ++c)
      if (!codes[c - 1].empty() && !row[c].empty()) it->second[codes[c - 1]] = row[c];
  }
  // Runs after each table, over all languages so far, so a name row may also name languages from
  // earlier tables. A language without a cell there keeps the name it had.
  if (auto names = table_.find(kLanguageNameKey); names != table_.end())
    for (auto& lang : languages_)
      if (auto n = names->second.find(lang.code); n != names->second.end()) lang.displayName = trim(n->second);
  return true;
}

// Sets current_ directly, so onLanguageChanged is not invoked. A saved code that is not loaded
// stays in the preferences and is used again once a table offers it, unless setLanguage replaces
// it first.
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
  // The new language is in place and stored before the listeners run, so a listener calling text()
  // already gets the new texts.
  current_ = std::string(code);
  if (prefs_) prefs_->setString(kPrefsKey, current_);
  onLanguageChanged.invoke();
  return true;
}

// The pointer refers into table_ and holds until a load or clear() changes that entry; text()
// copies the string at once.
const std::string* Localization::lookup(const std::string& key, const std::string& lang) const {
  auto row = table_.find(key);
  if (row == table_.end()) return nullptr;
  auto cell = row->second.find(lang);
  return cell == row->second.end() ? nullptr : &cell->second;
}

std::string Localization::text(std::string_view keyView) const {
  std::string key(keyView);
  if (!table_.count(key)) {
    // The tag prefixes keep the kinds of problem apart in the one warned_ set. The "lang:" tags
    // include the language, so a missing translation is reported again after a switch.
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
  // A missing key comes back from text() as the pattern, so the arguments then go unused and that
  // is warned about too.
  return formatPattern(text(key), args, key);
}

// Makes one pass over the pattern and does not scan inserted arguments again, so braces inside an
// argument stay as they are. "{0} of {1}" with "3" and "5" gives "3 of 5".
std::string Localization::formatPattern(std::string_view pattern, const std::vector<std::string>& args,
                                        std::string_view context) const {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::vector<bool> used(args.size(), false);
  bool missing = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    // Tested before placeholders, so "{{0}}" becomes the literal "{0}".
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      // Takes at most nine digits, so the value fits and stoul cannot throw. With a tenth digit,
      // or with no digits as in "{name}", the brace is copied as ordinary text.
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
