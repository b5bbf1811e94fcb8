#include "parse/euc_char.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dictsift {
namespace {

using namespace std::string_literals;

// Walks the line with takeEucChar and records each unit's bytes and the position after it.
std::vector<std::pair<std::string, std::size_t>> walk(std::string_view line, int steps) {
  std::vector<std::pair<std::string, std::size_t>> units;
  std::size_t position = 0;
  for (int i = 0; i < steps; ++i) {
    const EucChar unit = takeEucChar(line, position);
    units.emplace_back(std::string(unit.view()), position);
  }
  return units;
}

TEST(TakeEucChar, CutsLinesIntoUnits) {
  struct Case {
    std::string line;
    int steps;
    std::vector<std::pair<std::string, std::size_t>> expected;
  };
  const std::vector<Case> cases{
      {"\x41\xA4\xA2\x20\xA1\xA1\x42",
       7,
       {{"\x41", 1},
        {"\xA4\xA2", 3},
        {"\x20", 4},
        {"\xA1\xA1", 6},
        {"\x42", 7},
        {"\0"s, 8},
        {"\0"s, 9}}},
      // A lead byte at the end takes the terminator as its second byte.
      {"\x41\xA4", 2, {{"\x41", 1}, {"\xA4\0"s, 3}}},
      // 0xFF and 0xA0 stand alone; 0xA1..0xFE lead.
      {"\xFF\xA4\xA2", 2, {{"\xFF", 1}, {"\xA4\xA2", 3}}},
      {"\xA0\x41", 2, {{"\xA0", 1}, {"\x41", 2}}},
      // 0x8E introduces nothing: the byte after it starts a unit of its own.
      {"\x8E\xB1\x41", 2, {{"\x8E", 1}, {"\xB1\x41", 3}}},
      // An ASCII byte after a lead byte is swallowed as its second byte.
      {"\xA4\x41", 1, {{"\xA4\x41", 2}}},
      {"", 2, {{"\0"s, 1}, {"\0"s, 2}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(walk(c.line, c.steps), c.expected) << "line: " << ::testing::PrintToString(c.line);
  }
}

TEST(IsIdeographicSpace, LooksAtTheFirstTwoBytes) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"", false}, {"\xA1", false}, {"\xA1\xA2", false}, {"\xA1\xA1", true}, {"\xA1\xA1\x41", true},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(isIdeographicSpace(text), expected) << ::testing::PrintToString(text);
  }
}

TEST(IsSpaceChar, ExactlySevenUnitsAreSpace) {
  const auto unit = [](std::string_view bytes) {
    std::size_t position = 0;
    return takeEucChar(bytes, position);
  };
  for (const char* space : {"\x09", "\x0A", "\x0B", "\x0C", "\x0D", "\x20", "\xA1\xA1"}) {
    EXPECT_TRUE(isSpaceChar(unit(space))) << ::testing::PrintToString(std::string(space));
  }
  EXPECT_FALSE(isSpaceChar(EucChar{})) << "the empty unit";
  for (const std::string& other :
       {"\0"s, "\xA0"s, "\x85"s, "\xFF"s, "\xA1\0"s, "\xA1\xA2"s, "\x08"s, "\x0E"s, "a"s}) {
    EXPECT_FALSE(isSpaceChar(unit(other))) << ::testing::PrintToString(other);
  }
}

TEST(IsBlankLine, OnlySpaceUnitsAreBlank) {
  for (const std::string& blank :
       {""s, "\x20\x09"s, "\xA1\xA1"s, "\x20\xA1\xA1\x09\xA1\xA1"s, "\r"s, "\x0B\x0C"s}) {
    EXPECT_TRUE(isBlankLine(blank)) << ::testing::PrintToString(blank);
  }
  for (const std::string& notBlank :
       {"\xA1\xA2"s, "\xA1\xDA"s, "\xB0\xA1"s, "\xA4\xA1"s, "\xA1\xA1\xA1"s, " \xA1"s, " \x80"s,
        "\xA0"s, "\xFF"s, " \xFF\x20"s, "#"s, " x "s}) {
    EXPECT_FALSE(isBlankLine(notBlank)) << ::testing::PrintToString(notBlank);
  }
}

}  // namespace
}  // namespace dictsift
