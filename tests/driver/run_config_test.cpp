#include "driver/run_config.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "driver/setting_values.h"
#include "support/files.h"
#include "support/held_file.h"
#include "support/temp_dir.h"

namespace dictsift {

// Lets failures print the whole record.
void PrintTo(const RunConfig& c, std::ostream* os) {
  *os << "{" << ::testing::PrintToString(c.inputPath) << ", "
      << ::testing::PrintToString(c.outputPath) << ", " << c.keyField << ", " << c.selectMode
      << ", " << ::testing::PrintToString(c.glossPattern) << "}";
}

namespace {

using namespace std::string_literals;

struct Case {
  std::string text;
  RunConfig expected;
};

// The settings in a text, as the tokenizer reads them, and as they are read from a file that
// holds the text; the two must agree.
RunConfig configFrom(const std::string& text) {
  const SettingsFile file = readRunConfig(support::fileHolding(text));
  EXPECT_EQ(file.error, 0);
  const std::string upToMark = text.substr(0, text.find('\x1A'));
  EXPECT_EQ(file.config, tokenizeSettings(upToMark).config) << "read from a file";
  return file.config;
}

// The settings a case expects, with the field and the rule that their numbers name.
RunConfig resolved(RunConfig config) {
  config.key = keyFieldOf(config.keyField);
  config.rule = ruleOf(config.selectMode);
  return config;
}

void expectConfigs(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(configFrom(c.text), resolved(c.expected)) << ::testing::PrintToString(c.text);
  }
}

TEST(ParseRunConfig, ReadsTokensInAnyLayout) {
  const RunConfig ship{"in.euc", "out.euc", 2, 100, "ship"};
  expectConfigs({
      {"in.euc out.euc 2 100 ship", ship},
      {"in.euc\r\nout.euc\r\n2\r\n100\r\nship\r\n", ship},
      {"\n\n\tin.euc\t\t\n\n out.euc\v2\f100 \r ship", ship},
      {"in.euc out.euc 2 100 ship\x1A trailing", ship},
      {"in.euc out.euc 2 100 ship more words", ship},
  });
}

TEST(ParseRunConfig, ReadsThePatternOnlyForMode100) {
  expectConfigs({
      {"a b 1 2 word", {"a", "b", 1, 2, ""}},
      {"a b 0 100", {"a", "b", 0, 100, ""}},
      {"a b 0 100 \x1Aship", {"a", "b", 0, 100, ""}},
      {"a b 0 0100 \xA4\xA2\xA4\xA4", {"a", "b", 0, 100, "\xA4\xA2\xA4\xA4"}},
  });
}

TEST(ParseRunConfig, ReadsSignedDecimalIntegers) {
  expectConfigs({
      {"a b +1 -5", {"a", "b", 1, -5, ""}},
      {"a b 007 101", {"a", "b", 7, 101, ""}},
      {"a b 3 -1", {"a", "b", 3, -1, ""}},
      {"a b 2147483647 -2147483648", {"a", "b", 2147483647, -2147483648, ""}},
      // The number ends at the first byte that is not a digit, which begins the next token.
      {"a b 1x 2", {"a", "b", 1, 0, ""}},
      {"a b 0x10 2", {"a", "b", 0, 0, ""}},
      {"a b 1,2 3", {"a", "b", 1, 0, ""}},
      {"a b 1-2 100 p", {"a", "b", 1, -2, ""}},
      {"a b 1 100p", {"a", "b", 1, 100, "p"}},
  });
}

TEST(ParseRunConfig, AFailedReadFailsEveryLaterRead) {
  expectConfigs({
      {"", {"", "", 0, 0, ""}},
      {" \r\n\t", {"", "", 0, 0, ""}},
      {"only-input", {"only-input", "", 0, 0, ""}},
      {"a b", {"a", "b", 0, 0, ""}},
      {"a b 2147483648 1", {"a", "b", 0, 0, ""}},
      {"a b 1 -2147483649", {"a", "b", 1, 0, ""}},
      {"a b 99999999999999999999 1", {"a", "b", 0, 0, ""}},
      {"a b + 1", {"a", "b", 0, 0, ""}},
      {"a b -", {"a", "b", 0, 0, ""}},
      {"a b x 100 p", {"a", "b", 0, 0, ""}},
      // A failed selectMode is 0, so no pattern is read.
      {"a b 1 z 100 p", {"a", "b", 1, 0, ""}},
  });
}

TEST(ParseRunConfig, KeepsPathBytesUnchanged) {
  expectConfigs({
      {"\xBC\xAD\xBD\xF1.euc \xFF\x80out 0 0", {"\xBC\xAD\xBD\xF1.euc", "\xFF\x80out", 0, 0, ""}},
      {"in\0put out 0 0"s, {ByteString("in\0put", 6), "out", 0, 0, ""}},
  });
}

TEST(ReadRunConfig, ReadsAcrossItsReadBuffer) {
  const std::string path(5000, 'p');
  EXPECT_EQ(configFrom(std::string(600, ' ') + path + " out 1 100\n\n" + std::string(9000, '\t') +
                       "ship"),
            resolved(RunConfig{path, "out", 1, 100, "ship"}));
}

TEST(ReadRunConfig, AFileThatCannotBeReadTellsWhy) {
  support::TempDir dir;
  const OpenedFile folder = openForReading(dir.path().string());
  ASSERT_TRUE(folder.file) << "a folder opens for reading on this system";
  EXPECT_EQ(readRunConfig(folder.file).error, EISDIR);
}

// How each token reads, and what stands where the run reads nothing.
TEST(TokenizeSettings, TellsHowEachTokenReads) {
  using enum TokenLook;
  struct LookCase {
    std::string text;
    std::vector<TokenLook> looks;
    std::vector<std::string> bytes;
  };
  const std::vector<LookCase> cases{
      {"in out 1 100 ship", {Word, Word, Number, Number, Word}, {"in", "out", "1", "100", "ship"}},
      {"in out 1 2 extra", {Word, Word, Number, Number}, {"in", "out", "1", "2"}},
      {"in out 1x 2", {Word, Word, CutShort, NotNumber}, {"in", "out", "1", "x"}},
      {"in out headword verbs",
       {Word, Word, NotNumber, Unread},
       {"in", "out", "headword", "verbs"}},
      {"in out 99999999999 1", {Word, Word, OutOfRange, Unread}, {"in", "out", "99999999999", "1"}},
      {"in out -2147483649 1", {Word, Word, OutOfRange, Unread}, {"in", "out", "-2147483649", "1"}},
      {"in out + 1", {Word, Word, NotNumber, Unread}, {"in", "out", "+", "1"}},
      {"in out 0", {Word, Word, Number, Missing}, {"in", "out", "0", ""}},
      {"in out 0 100  ", {Word, Word, Number, Number, Missing}, {"in", "out", "0", "100", ""}},
      {"", {Missing, Unread, Unread, Unread}, {"", "", "", ""}},
  };
  for (const LookCase& c : cases) {
    const TokenizedSettings settings = tokenizeSettings(c.text);
    std::vector<TokenLook> looks;
    std::vector<std::string> bytes;
    for (const SettingsToken& token : settings.tokens) {
      looks.push_back(token.look);
      bytes.emplace_back(spanOf(c.text, token.span));
    }
    EXPECT_EQ(looks, c.looks) << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.text;
    EXPECT_FALSE(settings.needsMore) << c.text;
  }
}

// A text that may go on is read no further than the tokens need: a pipe that stays open after
// them must not hold the run up, and one whose tokens are cut must be read on.
TEST(TokenizeSettings, NeedsMoreOnlyWhileATokenCanStillChange) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"in out 1 0\n", false},
      {"in out 1 0", true},
      {"in out 1 100 ship\n", false},
      {"in out 1 100 ship", true},
      {"in out 1 100 ", true},
      {"in out 1 -", true},
      {"in out x", false},
      {"in out 99999999999", false},
      {"in out 1 2x", false},
      {"in", true},
      {"", true},
  };
  for (const auto& [text, needsMore] : cases) {
    EXPECT_EQ(tokenizeSettings(text, false).needsMore, needsMore) << text;
    EXPECT_FALSE(tokenizeSettings(text, true).needsMore) << text;
  }
}

}  // namespace
}  // namespace dictsift
