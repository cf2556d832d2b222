/*
 * Feeds literal CSV text to parseCsv and compares the rows, the line number recorded for each row
 * and the error text. Sound input must leave the error empty; an unclosed quote sets it but still
 * yields the row.
 */
#include "engine/platform/Csv.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

TEST(Csv, ParsesQuotedFields) {
  struct Case { const char* name; const char* text; std::vector<CsvRow> rows; } cases[] = {
      {"plain", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"comma in quotes", "k,\"Hello, world\"", {{"k", "Hello, world"}}},
      {"doubled quotes", "k,\"say \"\"hi\"\"\"", {{"k", "say \"hi\""}}},
      {"newline in quotes", "k,\"two\nlines\"\nn,x", {{"k", "two\nlines"}, {"n", "x"}}},
      {"crlf", "a,b\r\nc,\"d\r\ne\"\r\n", {{"a", "b"}, {"c", "d\ne"}}},
      {"empty cells", "a,,\n,b,", {{"a", "", ""}, {"", "b", ""}}},
      {"blank lines dropped", "\n\na\n\n", {{"a"}}},
      {"bom", "\xEF\xBB\xBFkey,en", {{"key", "en"}}},
      {"stray quote is text", "a,b\"c", {{"a", "b\"c"}}},
      {"empty quoted", "\"\",x", {{"", "x"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CsvResult r = parseCsv(c.text);
    EXPECT_EQ(r.rows, c.rows);
    EXPECT_TRUE(r.error.empty());
  }
}

TEST(Csv, ReportsLineNumbersAndUnterminatedQuotes) {
  CsvResult r = parseCsv("a\n\"x\ny\"\nb\nc,\"open");
  ASSERT_EQ(r.rows.size(), 4u);
  EXPECT_EQ(r.lines, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(r.rows[3], (CsvRow{"c", "open"}));
  EXPECT_NE(r.error.find("line 5"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace dl
