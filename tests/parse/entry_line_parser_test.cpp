#include "parse/entry_line_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dictsift {
namespace {

const ByteString K = "\xB4\xC1\xBB\xFA";          // kanji
const ByteString R = "\xA4\xAB\xA4\xF3\xA4\xB8";  // its reading in hiragana
const ByteString KANA = "\xA4\xAB\xA4\xCA";
const ByteString IS = "\xA1\xA1";  // ideographic space
const ByteString O = "\xA1\xDA";   // left lenticular bracket
const ByteString C = "\xA1\xDB";   // right lenticular bracket
const ByteString LC = "\xA1\xD6";  // left corner bracket
const ByteString RC = "\xA1\xD7";  // right corner bracket

struct Fields {
  ByteString headword, reading, gloss;
  friend bool operator==(const Fields&, const Fields&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "{" << ::testing::PrintToString(f.headword) << ", "
              << ::testing::PrintToString(f.reading) << ", " << ::testing::PrintToString(f.gloss)
              << "}";
  }
};

Fields fieldsOf(const ByteString& line) {
  const KeyedEntry parsed = parseEntryLine(line, 0);
  EXPECT_EQ(parsed.entry.sourceLine, line) << "sourceLine is the line unchanged";
  return {parsed.entry.headword, parsed.entry.reading, parsed.entry.gloss};
}

struct Case {
  const char* what;
  ByteString line;
  Fields expected;
};

void expectFields(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(fieldsOf(c.line), c.expected) << c.what << ": " << ::testing::PrintToString(c.line);
  }
}

TEST(ParseEntryLine, SplitsWellFormedLines) {
  expectFields({
      {"full entry", K + " " + O + R + C + " T", {K, R, "T"}},
      {"kana only", R + " T", {"", R, "T"}},
      {"mixed space runs", K + " \t" + IS + O + R + C + "\t " + IS + "T", {K, R, "T"}},
      {"ideographic space ends the headword", K + IS + O + R + C + IS + "T", {K, R, "T"}},
      {"space inside the reading, at the end of the gloss",
       K + " " + O + "\xA4\xAB \xA4\xF3" + C + " to go  ",
       {K, "\xA4\xAB \xA4\xF3", "to go  "}},
      {"no space after the closing bracket", K + " " + O + R + C + "T", {K, R, "T"}},
      {"line ends with the closing bracket", K + " " + O + R + C, {K, R, ""}},
      {"kana and trailing spaces only", KANA + "   ", {"", KANA, ""}},
  });
}

TEST(ParseEntryLine, HandlesMisplacedSpaceAndBrackets) {
  expectFields({
      {"leading space then reading", " " + O + R + C + " T", {"", R, "T"}},
      {"leading space, no reading", " T gloss", {"", "", "T gloss"}},
      {"leading space then #: no comment", " #x y", {"", "", "#x y"}},
      {"no space before the reading", K + O + R + C + " T", {"", K + O + R + C, "T"}},
      {"empty brackets: the first closing one is read",
       K + " " + O + C + " T " + C + "T",
       {K, C + " T ", "T"}},
      {"a lead byte takes the space after it", "\xB4\x20x T", {"", "\xB4\x20x", "T"}},
      {"0x80..0xA0 and 0xFF are never space", "\x80\xA0\xFF \xFFT", {"", "\x80\xA0\xFF", "\xFFT"}},
  });
}

TEST(ParseEntryLine, DropsCornerBracketsButTheFirstUnit) {
  expectFields({
      {"first unit kept, later dropped", LC + K + RC + " " + O + R + C + " T", {LC + K, R, "T"}},
      {"inside the headword", K + LC + KANA + RC + " " + O + R + C + " T", {K + KANA, R, "T"}},
      {"inside reading and gloss",
       K + " " + O + LC + R + RC + C + " " + "T" + LC + "x" + RC,
       {K, R, "Tx"}},
      {"a dropped bracket ends the space after the reading",
       K + " " + O + R + C + " " + LC + " T",
       {K, R, " T"}},
      {"a dropped bracket before the opening bracket",
       K + " " + LC + O + R + C + " T",
       {"", K, O + R + C + " T"}},
      {"first unit bracket of a kana entry", LC + " T", {"", LC, "T"}},
  });
}

TEST(ParseEntryLine, EndOfLineEndsEveryState) {
  expectFields({
      {"no space at all", K + R, {"", K + R, ""}},
      {"no space, lone lead byte at the end", KANA + "\xB4", {"", KANA, ""}},
      {"lone lead byte after the headword's space", K + " \xB4", {"", K, ""}},
      {"lone lead byte after the reading", K + " " + O + R + C + " \xB4", {K, R, ""}},
      {"lone lead byte at the end of the gloss", K + " " + O + R + C + " T\xB4", {K, R, "T"}},
      {"reading never closed", K + " " + O + R, {K, R, ""}},
      {"opening bracket at the end", K + " " + O, {K, "", ""}},
      {"empty brackets at the end", K + " " + O + C, {K, C, ""}},
      {"unclosed reading with a lone lead byte", K + " " + O + R + "\xB4", {K, R, ""}},
      {"the empty line", "", {"", "", ""}},
  });
}

TEST(ParseEntryLine, CommentLinesFillOnlyTheSourceLine) {
  const ByteString line = "#" + K + " " + O + R + C + " T";
  for (const std::int32_t keyField : {0, 1, 2, 3}) {
    const KeyedEntry parsed = parseEntryLine(line, keyField);
    EXPECT_EQ(parsed.entry, (DictionaryEntry{line, "", "", ""})) << keyField;
    EXPECT_EQ(parsed.key, "") << keyField;
  }
}

TEST(ParseEntryLine, KeyFieldPicksTheKey) {
  const ByteString line = K + " " + O + R + C + " T";
  const std::vector<std::pair<std::int32_t, ByteString>> cases{{0, K},  {1, R},   {2, "T"},
                                                               {3, ""}, {-1, ""}, {2147483647, ""}};
  for (const auto& [keyField, key] : cases) {
    EXPECT_EQ(parseEntryLine(line, keyField).key, key) << "keyField " << keyField;
  }
  EXPECT_EQ(parseEntryLine(R + " T", 0).key, "") << "a kana-only entry has an empty headword";
}

}  // namespace
}  // namespace dictsift
