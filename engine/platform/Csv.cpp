#include "engine/platform/Csv.h"

namespace dl {

CsvResult parseCsv(std::string_view text) {
  CsvResult out;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  CsvRow row;
  std::string field;
  bool inQuotes = false, fieldQuoted = false, rowHasContent = false;
  int line = 1, rowLine = 1, quoteLine = 0;

  auto endField = [&] {
    row.push_back(std::move(field));
    field.clear();
    fieldQuoted = false;
  };
  auto endRow = [&] {
    endField();
    if (rowHasContent) {
      out.rows.push_back(std::move(row));
      out.lines.push_back(rowLine);
    }
    row.clear();
    rowHasContent = false;
  };

  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inQuotes) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          inQuotes = false;
        }
      } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        // A CRLF inside quotes becomes a plain LF, so texts read the same whatever wrote the file.
      } else {
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    switch (c) {
      case '"':
        // A quote opens a quoted field only at the field's start; elsewhere it is an ordinary character.
        if (field.empty() && !fieldQuoted) {
          inQuotes = fieldQuoted = rowHasContent = true;
          quoteLine = line;
        } else {
          field += c;
        }
        break;
      case ',':
        rowHasContent = true;
        endField();
        break;
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') break;  // CRLF: the LF ends the row
        [[fallthrough]];
      case '\n':
        endRow();
        rowLine = ++line;
        break;
      default:
        rowHasContent = true;
        field += c;
    }
  }
  if (inQuotes) out.error = "unterminated quoted field starting on line " + std::to_string(quoteLine);
  if (rowHasContent || !field.empty()) endRow();
  return out;
}

}  // namespace dl
