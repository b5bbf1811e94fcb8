#include "check/layout.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(hasBracketedReading("\xBF\xA9\xA4\xD9\xA4\xEB [\xA4\xBF\xA4\xD9\xA4\xEB] /eat/"));
  EXPECT_FALSE(hasBracketedReading("\xBF\xA9\xA4\xD9\xA4\xEB  [x] /two spaces/"));
  EXPECT_FALSE(hasBracketedReading("[x] /no first field/"));
}

}  // namespace
}  // namespace dictsift
