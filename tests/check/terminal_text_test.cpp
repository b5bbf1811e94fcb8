#include "check/terminal_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace dictsift {
namespace {

using namespace std::string_literals;

const Display kAscii{false};
const Display kUtf8{true};

TEST(TerminalText, MakesEveryByteVisible) {
  EXPECT_EQ(escapedBytes("edict.euc", '"'), "\"edict.euc\"");
  EXPECT_EQ(escapedBytes("\xEF\xBB\xBF"
                         "a\t\r\n\\\"'\0\x7F"s,
                         '"'),
            "\"\\xEF\\xBB\\xBFa\\t\\r\\n\\\\\\\"'\\x00\\x7F\"");
  EXPECT_EQ(escapedBytes("it's", '\''), "'it\\'s'");
  EXPECT_EQ(escapedBytes("a b", '\0'), "a b");
  EXPECT_EQ(shownText("\xA4\xA2", '\0', kAscii), "\\xA4\\xA2");
  EXPECT_EQ(hexBytes("\xEF\xBB\xBF"
                     "a"),
            "ef bb bf 61");
  EXPECT_EQ(hexBytes(""), "");
  EXPECT_EQ(pathText("", kAscii), "\"\"");
  EXPECT_EQ(groupedCount(19983), "19,983");
  EXPECT_EQ(groupedCount(999), "999");
  EXPECT_EQ(groupedCount(1234567), "1,234,567");
  EXPECT_EQ(lineCount(1), "1 line");
  EXPECT_EQ(lineCount(1000000), "1,000,000 lines");
}

// On a UTF-8 display the EUC-JP characters are shown as themselves, and every byte that begins
// no such character, or is the point (a byte order mark), as its escape.
TEST(TerminalText, ShowsEucJpTextOnAUtf8Display) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"\xBF\xE5 x\xFF\xA4\xA2\xA4", "\xE6\xB0\xB4 x\\xFF\xE3\x81\x82\\xA4"},
      {"\xEF\xBB\xBF\xA4\xA2", "\\xEF\\xBB\\xBF\xE3\x81\x82"},
      {"\x80\xA4\xA2", "\\x80\xE3\x81\x82"},  // a byte that begins no EUC-JP character
      {"\x8E\xB1", "\xEF\xBD\xB1"},           // half-width katakana a
  };
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  for (const Case& c : cases) {
    if (!utf8) break;
    EXPECT_EQ(shownText(c.bytes, '\0', kUtf8), c.shown) << ::testing::PrintToString(c.bytes);
  }
  std::setlocale(LC_CTYPE, before.c_str());
  if (!utf8) GTEST_SKIP() << "no UTF-8 locale here";
}

// A file name shows as the file system holds it: what the display shows as text as it is, every
// other byte escaped, so that a name in EUC-JP cannot pass for a UTF-8 one, and characters that
// show as nothing (a soft hyphen, a tag, a direction override, the byte order mark) cannot make
// two names look alike.
TEST(TerminalText, ShowsNamesAsTheFileSystemHoldsThem) {
  struct Case {
    std::string name;
    std::string utf8;   // on a UTF-8 display
    std::string ascii;  // on any other
  };
  const std::vector<Case> cases{
      {"edict", "edict", "edict"},
      {"\xE8\xBE\x9E\xE6\x9B\xB8", "\xE8\xBE\x9E\xE6\x9B\xB8", "\\xE8\\xBE\\x9E\\xE6\\x9B\\xB8"},
      {"\xBC\xAD\xBD\xF1", "\\xBC\\xAD\\xBD\\xF1", "\\xBC\\xAD\\xBD\\xF1"},  // EUC-JP
      {"a\x1B[2Kb", "a\\x1B[2Kb", "a\\x1B[2Kb"},
      {"\xC2\x9Bx", "\\xC2\\x9Bx", "\\xC2\\x9Bx"},              // a C1 control in UTF-8
      {"ed\xC2\xADict", "ed\\xC2\\xADict", "ed\\xC2\\xADict"},  // a soft hyphen
      {"edict\xF3\xA0\x81\x81", "edict\\xF3\\xA0\\x81\\x81", "edict\\xF3\\xA0\\x81\\x81"},
      {"\xE2\x80\xAEtxt", "\\xE2\\x80\\xAEtxt", "\\xE2\\x80\\xAEtxt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nameText(c.name, '\0', kUtf8), c.utf8) << ::testing::PrintToString(c.name);
    EXPECT_EQ(nameText(c.name, '\0', kAscii), c.ascii) << ::testing::PrintToString(c.name);
    EXPECT_EQ(showsAsItIs(c.name, kUtf8), c.utf8 == c.name) << ::testing::PrintToString(c.name);
  }
  EXPECT_EQ(pathText(std::string(300, 'a'), kAscii), std::string(200, 'a') + " ... (300 bytes)");
  // A Windows path keeps its backslashes as they are written; in quotes elsewhere, a backslash is
  // told from an escape.
  const Display windows{.utf8 = true, .posixShell = false};
  EXPECT_EQ(nameText("C:\\data\\edict.euc", '"', windows), "\"C:\\data\\edict.euc\"");
  EXPECT_EQ(nameText("C:\\data\\edict.euc", '"', kUtf8), "\"C:\\\\data\\\\edict.euc\"");
}

// A word takes a column for each character and two for a wide one; a line breaks before the
// word that would pass the width.
TEST(TerminalText, WrapsByTheColumnsOfEachWord) {
  struct Case {
    std::string word;
    std::size_t columns;
  };
  const std::vector<Case> cases{
      {"abc", 3},
      {"\xC3\xA9", 1},          // é: the lead byte of two bytes counts, the second does not
      {"\xC0\x80", 1},          // C0 counts as a lead byte
      {"\xE3\x81\x82", 2},      // hiragana a, wide
      {"\xF0\x9F\x8D\xA3", 2},  // sushi, four bytes, wide
      {"\x80\xBF", 0},          // bytes that go on a character count for nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(columnsOf(c.word), c.columns) << ::testing::PrintToString(c.word);
  }
  // Seventy-six columns of "x" and a word of one column fill the line to the width exactly.
  const std::string line(kLineWidth - 2, 'x');
  EXPECT_EQ(wrapped(line + " \xC0\x80", "", ""), line + " \xC0\x80\n");
  EXPECT_EQ(wrapped(line + " \xC0\x80\xC0\x80", "", ""), line + "\n\xC0\x80\xC0\x80\n");
  EXPECT_EQ(wrapped("a b", "  - ", "    "), "  - a b\n");
}

}  // namespace
}  // namespace dictsift
