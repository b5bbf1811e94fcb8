#include "check/words/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <optional>
#include <string>
#include <vector>

namespace dictsift {
namespace {

using namespace std::string_literals;

const Display kAscii{false};
const Display kUtf8{true};

TEST(Render, MakesEveryByteVisible) {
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
  EXPECT_EQ(rendered(say(Row::ReadAndChecked, Fact::lines, 1), kAscii), "read, 1 line checked");
  EXPECT_EQ(rendered(say(Row::ReadAndChecked, Fact::lines, 1000000), kAscii),
            "read, 1,000,000 lines checked");
}

// On a UTF-8 display the EUC-JP characters are shown as themselves, and every byte that begins
// no such character, or is the point (a byte order mark), as its escape.
TEST(Render, ShowsEucJpTextOnAUtf8Display) {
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
TEST(Render, ShowsNamesAsTheFileSystemHoldsThem) {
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

// The characters that a terminal shows as nothing, or that change how what follows shows, each
// range of them held at its edges against a list of its own: the first and last of a range are
// escaped, the characters just outside it shown as they are (but where another range begins).
TEST(Render, EscapesTheCharactersATerminalDoesNotShow) {
  const std::vector<std::pair<char32_t, char32_t>> unshown{
      {0x80, 0x9F},        {0xAD, 0xAD},       {0x34F, 0x34F},     {0x61C, 0x61C},
      {0x115F, 0x1160},    {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
      {0x2028, 0x202E},    {0x2060, 0x206F},   {0x2800, 0x2800},   {0x3164, 0x3164},
      {0xE000, 0xF8FF},    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
      {0xFFF0, 0xFFFB},    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
      {0xF0000, 0x10FFFF},
  };
  const auto inUtf8 = [](char32_t c) {
    std::string bytes;
    if (c < 0x800)
      return bytes + static_cast<char>(0xC0 | (c >> 6)) + static_cast<char>(0x80 | (c & 0x3F));
    if (c < 0x10000) {
      return bytes + static_cast<char>(0xE0 | (c >> 12)) +
             static_cast<char>(0x80 | ((c >> 6) & 0x3F)) + static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes + static_cast<char>(0xF0 | (c >> 18)) +
           static_cast<char>(0x80 | ((c >> 12) & 0x3F)) +
           static_cast<char>(0x80 | ((c >> 6) & 0x3F)) + static_cast<char>(0x80 | (c & 0x3F));
  };
  const auto isUnshown = [&](char32_t c) {
    return std::any_of(unshown.begin(), unshown.end(),
                       [&](const auto& range) { return c >= range.first && c <= range.second; });
  };
  for (const auto& [first, last] : unshown) {
    for (const char32_t c : {char32_t(first - 1), first, last, char32_t(last + 1)}) {
      if (c < 0x80 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) continue;
      const std::string character = inUtf8(c);
      EXPECT_EQ(showsAsItIs(character, kUtf8), !isUnshown(c))
          << std::hex << static_cast<unsigned>(c);
    }
  }
}

// A word takes a column for each character and two for a wide one; a line breaks before the
// word that would pass the width.
TEST(Render, WrapsByTheColumnsOfEachWord) {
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

// A row's facts are shown each as its kind is: a path, a token in quotes, a count with one form
// for one and another for more, a list as a sentence lists; a fact not given stays in braces.
TEST(Render, FillsARowWithItsFacts) {
  const Said stops = Said(Row::StopLinesBlock)
                         .with(Fact::count, 2)
                         .with(Fact::stops, std::vector<Said>{
                                                say(Row::StopLine, Fact::line, 3),
                                                say(Row::StopLine, Fact::line, 1234),
                                            });
  EXPECT_EQ(rendered(stops, kAscii),
            "dictsift-check --fix writes no copy: 2 lines cannot be converted into EUC-JP, so a "
            "copy would not be whole: line 3; line 1,234. Change or remove them, then run "
            "dictsift-check again.");
  EXPECT_EQ(
      rendered(
          Said(Row::Quoted).with(Fact::word, "\"d\xA4\"").with(Fact::setting, Said(Row::InputPath)),
          kAscii),
      "the input path '\"d\\xA4\"' is in quotes, and dictsift takes the quotes as part of it.");
  EXPECT_EQ(rendered(Said(Row::Comment), kAscii),
            "{word} begins with #, and dictsift reads it as {setting}.");
  // The Windows text of a row where it has one.
  const Display windows{.utf8 = true, .posixShell = false};
  EXPECT_NE(rendered(Said(Row::DashAdvice), windows), rendered(Said(Row::DashAdvice), kUtf8));
}

// The check's own commands name the folder that the answer is about as the shell at hand reads
// it: for the Windows command prompt in double quotes, or not at all where the prompt would read
// it as more than a name; for a POSIX shell as one word; nothing where the name does not show as
// it is, for a command copied from the display must name exactly that folder.
TEST(Render, CommandsNameTheFolderAsTheShellReadsIt) {
  const Display prompt{true, false, "C:\\data"};
  struct Case {
    std::optional<std::string> command;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases{
      {commandText("--show", prompt), "dictsift-check --show \"C:\\data\""},
      {commandText("--show", Display{true, false, "C:\\%TEMP%"}), std::nullopt},
      {commandText("--fix", Display{true, true, "my words"}), "dictsift-check --fix 'my words'"},
      {commandText("--fix", Display{false, true, "-x"}), "dictsift-check --fix ./-x"},
      {commandText("--fix", Display{false, true, "\xA4\xA2"}), std::nullopt},
      {commandText("--fix", Display{true, true, "\xE8\xBE\x9E"}),
       "dictsift-check --fix '\xE8\xBE\x9E'"},
      {commandText("--fix", Display{}), "dictsift-check --fix"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].command, cases[i].expected) << "case " << i;
  }
}

}  // namespace
}  // namespace dictsift
