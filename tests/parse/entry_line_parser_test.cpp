#include "parse/entry_line_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "parse/byte_string.h"
#include "support/euc_bytes.h"

namespace dictsift {
namespace {

using support::C;
using support::IS;
using support::LC;
using support::O;
using support::RC;
// Short names for the tables below.
const ByteString& K = support::KAN;
const ByteString& R = support::KANA;
const ByteString& KANA = support::KANA2;

struct Fields {
  ByteString headword, reading, gloss;
  friend bool operator==(const Fields&, const Fields&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "{" << ::testing::PrintToString(f.headword) << ", "
              << ::testing::PrintToString(f.reading) << ", " << ::testing::PrintToString(f.gloss)
              << "}";
  }
};

// Whether text is a run of the bytes of line itself, not a copy.
bool isViewOf(std::string_view text, std::string_view line) {
  return std::less_equal<>()(line.data(), text.data()) &&
         std::less_equal<>()(text.data() + text.size(), line.data() + line.size());
}

Fields fieldsOf(const ByteString& line) {
  const ParsedEntry parsed = parseEntryLine(line, 0);
  EXPECT_EQ(parsed.entry.sourceLine, line) << "sourceLine is the line unchanged";
  EXPECT_EQ(parsed.entry.sourceLine.data(), line.data()) << "sourceLine is a view of the line";
  // Every field is the line's own bytes, or, when a corner bracket was dropped inside it, a copy
  // in the result's own block; with no corner bracket in the line, nothing is copied.
  const std::string_view built{parsed.built.get(), parsed.built ? line.size() : 0};
  for (const std::string_view field :
       {parsed.entry.headword, parsed.entry.reading, parsed.entry.gloss}) {
    EXPECT_TRUE(field.empty() || isViewOf(field, line) || isViewOf(field, built))
        << ::testing::PrintToString(std::string(field));
  }
  if (line.find(LC) == std::string::npos && line.find(RC) == std::string::npos) {
    EXPECT_EQ(parsed.built, nullptr);
  }
  return {ByteString(parsed.entry.headword), ByteString(parsed.entry.reading),
          ByteString(parsed.entry.gloss)};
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
    const ParsedEntry parsed = parseEntryLine(line, keyField);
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
  // The key is the field itself, not a copy of it, a built field included.
  const ByteString bracketed = K + " " + O + R + LC + R + RC + C + " T";
  for (const ByteString& text : {line, bracketed}) {
    const ParsedEntry parsed = parseEntryLine(text, 1);
    EXPECT_EQ(parsed.key.data(), parsed.entry.reading.data());
    EXPECT_EQ(parsed.key, text == line ? R : R + R);
  }
}

}  // namespace
}  // namespace dictsift
