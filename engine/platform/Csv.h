#pragma once
// A small CSV reader (RFC 4180 style): comma-separated fields, fields in double quotes may hold commas,
// line breaks and doubled quotes (""), LF or CRLF line ends, a leading UTF-8 byte-order mark is skipped.
// Lenient with bad input: an unterminated quote runs to the end of the text and is reported.
#include <string>
#include <string_view>
#include <vector>

namespace dl {

using CsvRow = std::vector<std::string>;

struct CsvResult {
  std::vector<CsvRow> rows;  // completely empty lines are dropped
  std::vector<int> lines;    // 1-based line number where each row starts
  std::string error;         // empty when the text was well-formed
};

CsvResult parseCsv(std::string_view text);

}  // namespace dl
