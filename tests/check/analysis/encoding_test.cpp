#include "check/analysis/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/euc_bytes.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

TEST(Encoding, TellsEucJpFromUtf8AndForeignBytes) {
  struct Case {
    std::string text;
    TextKind kind;
    std::size_t firstNonEucJp;
  };
  const std::size_t none = std::string::npos;
  const std::vector<Case> cases{
      {"", TextKind::EucJp, none},
      {"plain ASCII\t\x7F", TextKind::EucJp, none},
      {support::KAN + " " + support::O + support::KANA + support::C, TextKind::EucJp, none},
      {"\x8E\xB1\x8E\xDF", TextKind::EucJp, none},  // half-width katakana
      {"\x8F\xB0\xA1", TextKind::EucJp, none},      // a JIS X 0212 kanji
      {"\x8F\xB0\xFE", TextKind::EucJp, none},      // its last byte as high as it goes
      {"a\xB4", TextKind::Foreign, 1},              // a lead byte cut off by the end
      {"\xB4"
       "a",
       TextKind::Foreign, 0},              // a lead byte before ASCII
      {"\x8E\xE0", TextKind::Foreign, 0},  // 8E before a byte past DF
      {"\x8F\xB0", TextKind::Foreign, 0},  // 8F with one byte after it
      {"ab\x80", TextKind::Foreign, 2},
      {"\xA0", TextKind::Foreign, 0},
      {"\xFF", TextKind::Foreign, 0},
      {"\x82\xA0", TextKind::Foreign, 0},   // Shift_JIS hiragana a
      {"\xE6\xB0\xB4", TextKind::Utf8, 2},  // water, in UTF-8
      {"x \xE3\x81\x82 y", TextKind::Utf8, 2},
      {"\xC0\x80", TextKind::Foreign, 0},          // an overlong form is no UTF-8
      {"\xED\xA0\x80", TextKind::Foreign, 0},      // nor is a surrogate
      {"\xF4\x90\x80\x80", TextKind::Foreign, 0},  // nor a code point past U+10FFFF
      {"\xEF\xBB\xBF#", TextKind::Utf8, 2},        // a byte order mark
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textKind(c.text), c.kind) << ::testing::PrintToString(c.text);
    EXPECT_EQ(firstNonEucJpByte(c.text), c.firstNonEucJp) << ::testing::PrintToString(c.text);
  }
  // Valid in both: EUC-JP wins, as the dictionary's own encoding.
  EXPECT_EQ(textKind("\xC2\xA1"), TextKind::EucJp);
}

TEST(Encoding, TalliesLinesAndTheFirstOfEachKind) {
  EncodingTally tally;
  for (const std::string& line : {"\xEF\xBB\xBF"
                                  "a"s,
                                  "ok"s, "\xE3\x81\x82"s, "12\x80\x81xyz"s, "\xFF"s, support::KANA,
                                  "\xE3\x81\x82 \xF0\x9F\x8D\xA3 /sushi/"s}) {
    tallyLine(tally, line);
  }
  EXPECT_EQ(tally.lines, 7u);
  EXPECT_EQ(tally.mark, EncodingMark::Utf8ByteOrderMark);
  EXPECT_EQ(tally.utf8Lines, 2u) << "the mark is no part of the first line's text";
  EXPECT_EQ(tally.firstUtf8Line, 3u);
  EXPECT_EQ(tally.foreignLines, 2u);
  EXPECT_EQ(tally.firstForeignLine, 4u);
  EXPECT_EQ(tally.firstForeignByte, 3u);
  EXPECT_EQ(tally.foreignSample, "\x80\x81xy");

  EXPECT_EQ(tally.eucJpLines, 1u);
  EXPECT_EQ(judgeUtf8(tally).lines, 2u) << "a line of EUC-JP alone: the others are not UTF-8";

  EXPECT_EQ(encodingMark("\xFF\xFEx"), EncodingMark::Utf16ByteOrderMark);
  EXPECT_EQ(encodingMark("\xFE\xFFx"), EncodingMark::Utf16ByteOrderMark);
  EXPECT_EQ(encodingMark("\xEF\xBB"), EncodingMark::None);
}

// Characters such as é, ü and © take two bytes in UTF-8 that EUC-JP reads too: a dictionary of
// them alone is UTF-8, one that also has lines that only EUC-JP reads is not.
TEST(Encoding, JudgesLinesThatBothEncodingsReadByTheRest) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::uint64_t utf8Lines;
    std::uint64_t firstUtf8Line;
  };
  const std::string eAcute = "caf\xC3\xA9 /coffee/";
  const std::string uUmlaut = "M\xC3\xBCnchen /Munich/";
  const std::string copyright = "\xC2\xA9 /copyright/";
  const std::vector<Case> cases{
      {"two-byte UTF-8 alone", {"ascii", eAcute, uUmlaut, copyright}, 3, 2},
      {"with a line of EUC-JP alone", {eAcute, support::KANA + " /kana/", uUmlaut}, 0, 0},
      {"with a line that only UTF-8 reads", {"\xE3\x81\x82 /a/", eAcute}, 2, 1},
      {"with a line that only UTF-8 reads, after", {eAcute, "\xE3\x81\x82 /a/"}, 2, 1},
      {"ASCII alone", {"plain", "text"}, 0, 0},
  };
  for (const Case& c : cases) {
    EncodingTally tally;
    for (const std::string& line : c.lines) tallyLine(tally, line);
    const Utf8Judgement judgement = judgeUtf8(tally);
    EXPECT_EQ(judgement.lines, c.utf8Lines) << c.what;
    EXPECT_EQ(judgement.first, c.firstUtf8Line) << c.what;
  }
}

}  // namespace
}  // namespace dictsift
