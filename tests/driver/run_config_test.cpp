#include "driver/run_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/files.h"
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

// The settings read from a file that holds text.
std::optional<RunConfig> configFrom(const std::string& text) {
  return readRunConfig(support::fileHolding(text));
}

void expectConfigs(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(configFrom(c.text), c.expected) << ::testing::PrintToString(c.text);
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
  const std::string path(2000, 'p');
  EXPECT_EQ(
      configFrom(std::string(600, ' ') + path + " out 1 100\n\n" + std::string(900, '\t') + "ship"),
      (RunConfig{path, "out", 1, 100, "ship"}));
}

TEST(ReadRunConfig, AFileThatCannotBeReadGivesNoSettings) {
  support::TempDir dir;
  EXPECT_EQ(readRunConfig(openForReading(dir.path().string())), std::nullopt);
}

}  // namespace
}  // namespace dictsift
