/*
 * Checks how parseEntryLine cuts a dictionary line into headword, reading, gloss and key. Most
 * tests are tables of lines run by expectFields, which calls fieldsOf for each; that helper also
 * checks on every line that the fields are views and not stray copies. Fields point into the line
 * itself or, where a corner bracket was dropped inside them, into the caller's buffer, so both
 * must outlive the parsed entry.
 */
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
using support::KAN;
using support::KANA;
using support::KANA2;
using support::LC;
using support::O;
using support::RC;

// Owns its bytes, because the views that fieldsOf gets from the parser may point into a buffer
// that ends with that call.
struct Fields {
  ByteString headword, reading, gloss;
  friend bool operator==(const Fields&, const Fields&) = default;
  // Prints the bytes escaped, so a failed comparison of EUC-JP text stays readable.
  friend std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "{" << ::testing::PrintToString(f.headword) << ", "
              << ::testing::PrintToString(f.reading) << ", " << ::testing::PrintToString(f.gloss)
              << "}";
  }
};

// Whether text is a run of the bytes of line itself, not a copy.
bool isViewOf(std::string_view text, std::string_view line) {
  // The two pointers may belong to different strings. The built-in <= gives no specified answer
  // then, while std::less_equal orders all pointers.
  return std::less_equal<>()(line.data(), text.data()) &&
         std::less_equal<>()(text.data() + text.size(), line.data() + line.size());
}

Fields fieldsOf(const ByteString& line) {
  // Starts out filled, so the check below for an empty buffer also proves that the parser clears
  // what an earlier line left.
  ByteString built = "left from the line before";
  const ParsedEntry parsed = parseEntryLine(line, KeyField::Headword, built);
  EXPECT_EQ(parsed.entry.sourceLine, line) << "sourceLine is the line unchanged";
  EXPECT_EQ(parsed.entry.sourceLine.data(), line.data()) << "sourceLine is a view of the line";
  // Every field is the line's own bytes, or, when a corner bracket was dropped inside it, built
  // in `built`; with no corner bracket in the line, nothing is built.
  for (const std::string_view field :
       {parsed.entry.headword, parsed.entry.reading, parsed.entry.gloss}) {
    // An empty field may point anywhere, so its address is not checked.
    EXPECT_TRUE(field.empty() || isViewOf(field, line) || isViewOf(field, built))
        << ::testing::PrintToString(std::string(field));
  }
  if (line.find(LC) == std::string::npos && line.find(RC) == std::string::npos) {
    EXPECT_EQ(built, "");
  }
  return {ByteString(parsed.entry.headword), ByteString(parsed.entry.reading),
          ByteString(parsed.entry.gloss)};
}

ParsedEntry parse(const ByteString& line, KeyField key, ByteString& built) {
  return parseEntryLine(line, key, built);
}

// How a test names a key field.
std::string nameOf(KeyField key) {
  // The enumerator's value is the index, so the names must stand in the order of the KeyField
  // enumerators.
  constexpr const char* kNames[] = {"headword", "reading", "gloss", "none"};
  return kNames[static_cast<int>(key)];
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
  // A headword is recognised only when space and then an opening bracket follow it. Without them,
  // as in the kana-only line, the first run of text becomes the reading and the headword stays
  // empty.
  expectFields({
      {"full entry", KAN + " " + O + KANA + C + " T", {KAN, KANA, "T"}},
      {"kana only", KANA + " T", {"", KANA, "T"}},
      {"mixed space runs", KAN + " \t" + IS + O + KANA + C + "\t " + IS + "T", {KAN, KANA, "T"}},
      {"ideographic space ends the headword", KAN + IS + O + KANA + C + IS + "T", {KAN, KANA, "T"}},
      {"space inside the reading, at the end of the gloss",
       KAN + " " + O + "\xA4\xAB \xA4\xF3" + C + " to go  ",
       {KAN, "\xA4\xAB \xA4\xF3", "to go  "}},
      {"no space after the closing bracket", KAN + " " + O + KANA + C + "T", {KAN, KANA, "T"}},
      {"line ends with the closing bracket", KAN + " " + O + KANA + C, {KAN, KANA, ""}},
      {"kana and trailing spaces only", KANA2 + "   ", {"", KANA2, ""}},
  });
}

TEST(ParseEntryLine, HandlesMisplacedSpaceAndBrackets) {
  // Right after the opening bracket the first unit is taken as text whatever it is. In the line
  // with empty brackets the reading therefore starts with C itself and runs to the next C, giving
  // C + " T " and the gloss "T". Without space before the opening bracket, the brackets are
  // ordinary text of the first run.
  expectFields({
      {"leading space then reading", " " + O + KANA + C + " T", {"", KANA, "T"}},
      {"leading space, no reading", " T gloss", {"", "", "T gloss"}},
      {"leading space then #: no comment", " #x y", {"", "", "#x y"}},
      {"no space before the reading", KAN + O + KANA + C + " T", {"", KAN + O + KANA + C, "T"}},
      {"empty brackets: the first closing one is read",
       KAN + " " + O + C + " T " + C + "T",
       {KAN, C + " T ", "T"}},
      {"a lead byte takes the space after it", "\xB4\x20x T", {"", "\xB4\x20x", "T"}},
      {"0x80..0xA0 and 0xFF are never space", "\x80\xA0\xFF \xFFT", {"", "\x80\xA0\xFF", "\xFFT"}},
  });
}

TEST(ParseEntryLine, DropsCornerBracketsButTheFirstUnit) {
  // A dropped bracket leaves no byte behind, yet it still counts as something that is not space.
  // In KAN, space, LC, O the opening bracket no longer follows the space directly, so KAN becomes
  // the reading and the gloss starts at O.
  expectFields({
      {"first unit kept, later dropped",
       LC + KAN + RC + " " + O + KANA + C + " T",
       {LC + KAN, KANA, "T"}},
      {"inside the headword",
       KAN + LC + KANA2 + RC + " " + O + KANA + C + " T",
       {KAN + KANA2, KANA, "T"}},
      {"inside reading and gloss",
       KAN + " " + O + LC + KANA + RC + C + " " + "T" + LC + "x" + RC,
       {KAN, KANA, "Tx"}},
      {"a dropped bracket ends the space after the reading",
       KAN + " " + O + KANA + C + " " + LC + " T",
       {KAN, KANA, " T"}},
      {"a dropped bracket before the opening bracket",
       KAN + " " + LC + O + KANA + C + " T",
       {"", KAN, O + KANA + C + " T"}},
      {"first unit bracket of a kana entry", LC + " T", {"", LC, "T"}},
  });
}

TEST(ParseEntryLine, EndOfLineEndsEveryState) {
  // A lead byte with nothing after it is left out of the field. A reading that is never closed
  // keeps what was read so far, and the gloss stays empty.
  expectFields({
      {"no space at all", KAN + KANA, {"", KAN + KANA, ""}},
      {"no space, lone lead byte at the end", KANA2 + "\xB4", {"", KANA2, ""}},
      {"lone lead byte after the headword's space", KAN + " \xB4", {"", KAN, ""}},
      {"lone lead byte after the reading", KAN + " " + O + KANA + C + " \xB4", {KAN, KANA, ""}},
      {"lone lead byte at the end of the gloss",
       KAN + " " + O + KANA + C + " T\xB4",
       {KAN, KANA, "T"}},
      {"reading never closed", KAN + " " + O + KANA, {KAN, KANA, ""}},
      {"opening bracket at the end", KAN + " " + O, {KAN, "", ""}},
      {"empty brackets at the end", KAN + " " + O + C, {KAN, C, ""}},
      {"unclosed reading with a lone lead byte", KAN + " " + O + KANA + "\xB4", {KAN, KANA, ""}},
      {"the empty line", "", {"", "", ""}},
  });
}

TEST(ParseEntryLine, CommentLinesFillOnlyTheSourceLine) {
  // Without the "#" this would be a full entry, so empty fields can only come from the comment
  // rule.
  const ByteString line = "#" + KAN + " " + O + KANA + C + " T";
  for (const KeyField key :
       {KeyField::Headword, KeyField::Reading, KeyField::Gloss, KeyField::None}) {
    ByteString built;
    const ParsedEntry parsed = parse(line, key, built);
    EXPECT_EQ(parsed.entry, (DictionaryEntry{line, "", "", ""})) << nameOf(key);
    EXPECT_EQ(parsed.key, "") << nameOf(key);
  }
  EXPECT_TRUE(isCommentLine(line));
  EXPECT_FALSE(isCommentLine(" " + line)) << "a comment begins at the first byte";
}

TEST(ParseEntryLine, KeyFieldPicksTheKey) {
  const ByteString line = KAN + " " + O + KANA + C + " T";
  const std::vector<std::pair<KeyField, ByteString>> cases{{KeyField::Headword, KAN},
                                                           {KeyField::Reading, KANA},
                                                           {KeyField::Gloss, "T"},
                                                           {KeyField::None, ""}};
  // Shared by the calls below; each may overwrite it, so a result is checked before the next
  // parse.
  ByteString built;
  for (const auto& [field, key] : cases) {
    EXPECT_EQ(parse(line, field, built).key, key) << nameOf(field);
  }
  EXPECT_EQ(parse(KANA + " T", KeyField::Headword, built).key, "")
      << "a kana-only entry has an empty headword";
  // The key is the field itself, not a copy of it, a built field included.
  const ByteString bracketed = KAN + " " + O + KANA + LC + KANA + RC + C + " T";
  // The first line's reading lies in the line itself. The second drops two corner brackets inside
  // the reading, so the joined KANA + KANA can only be in the buffer.
  for (const ByteString& text : {line, bracketed}) {
    const ParsedEntry parsed = parse(text, KeyField::Reading, built);
    // Equal addresses, not just equal bytes, show that the key is the field.
    EXPECT_EQ(parsed.key.data(), parsed.entry.reading.data());
    EXPECT_EQ(parsed.key, text == line ? KANA : KANA + KANA);
  }
}

}  // namespace
}  // namespace dictsift
