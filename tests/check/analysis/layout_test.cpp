#include "check/analysis/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dictsift {
namespace {

// The share at which a dictionary is named as published, as the manual gives it: one line in
// ten or more with its reading in [ ], and ten of those or more for each in 【】.
TEST(Layout, PublishedFromOneLineInTenInBrackets) {
  struct Case {
    LayoutTally tally;
    bool published;
  };
  const std::vector<Case> cases{
      {{10, 0, 1}, true},    {{11, 0, 1}, false}, {{267381, 0, 203934}, true}, {{100, 1, 10}, true},
      {{100, 2, 10}, false}, {{0, 0, 0}, false},  {{5, 5, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(looksPublished(c.tally), c.published)
        << c.tally.lines << " lines, " << c.tally.lenticular << " in 【】, " << c.tally.bracketed
        << " in [ ]";
  }
}

// A line in the published layout is told and converted by the one test: what the check counts
// as "FIRST [READING]" is exactly what the copy puts in lenticular brackets, and a line of any
// other shape (two spaces, no first field, a space before it, no closing bracket) is neither
// counted nor changed.
TEST(Layout, TellsAndConvertsThePublishedReadingAlike) {
  struct Case {
    std::string line;
    std::string converted;  // the line itself where it is not of the published layout
  };
  const std::vector<Case> cases{
      {"\xBF\xA9\xA4\xD9\xA4\xEB [\xA4\xBF\xA4\xD9\xA4\xEB] /eat/",
       "\xBF\xA9\xA4\xD9\xA4\xEB <\xA4\xBF\xA4\xD9\xA4\xEB> /eat/"},
      {"a [] /empty reading/", "a <> /empty reading/"},
      {"a [b]c", "a <b>c"},
      {"a  [x] /two spaces/", "a  [x] /two spaces/"},
      {"[x] /no first field/", "[x] /no first field/"},
      {" [\xA4\xB4] /(n) test/", " [\xA4\xB4] /(n) test/"},
      {"a [x /not closed/", "a [x /not closed/"},
      {"a", "a"},
  };
  for (const Case& c : cases) {
    std::string out;
    appendWithLenticularReading(c.line, "<", ">", out);
    EXPECT_EQ(out, c.converted) << c.line;
    EXPECT_EQ(bracketedReading(c.line).has_value(), out != c.line) << c.line;
  }
}

// Text that no parser splits (UTF-16, read as UTF-8) is counted by the same shape: the reading
// in [ ] or, in UTF-8, in 【】 after the first field and one space; blank lines not at all.
TEST(Layout, CountsTextOfUtf8ByTheSameShape) {
  LayoutTally tally;
  for (const std::string line :
       {"\xE9\xA3\x9F [\xE3\x81\x9F] /eat/\r",
        "\xE9\xA3\x9F \xE3\x80\x90\xE3\x81\x9F\xE3\x80\x91 /eat/",
        " \xE3\x80\x90x\xE3\x80\x91 /no first field/", "\xE3\x81\x82 /kana alone/", "", " \t\r"}) {
    tallyLayoutOfUtf8(tally, line);
  }
  EXPECT_EQ(tally.lines, 4U);
  EXPECT_EQ(tally.bracketed, 1U);
  EXPECT_EQ(tally.lenticular, 1U);
}

}  // namespace
}  // namespace dictsift
