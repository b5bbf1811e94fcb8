/*
 * Checks the look taken at the raw start of a settings file and the mistakes found from it. Each
 * text goes into a file, is peeked at, and is then read as a run reads it; the mistakes are judged
 * from the peeked bytes and the parsed settings together. The peek must leave the file where it
 * was, since the settings reader uses the same descriptor afterwards.
 */
#include "check/settings_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// The kinds of mistake found in a config.dat holding text, read as a run reads it.
std::vector<Mistake> mistakesIn(const std::string& text) {
  const File file = support::fileHolding(text);
  const SettingsText start = peekSettingsText(file);
  EXPECT_TRUE(start.available);
  const std::optional<RunConfig> config = readRunConfig(file);
  EXPECT_TRUE(config.has_value());
  std::vector<Mistake> kinds;
  for (const Finding& finding : settingsMistakes(start, *config)) kinds.push_back(finding.mistake);
  return kinds;
}

TEST(SettingsText, NamesTheMistakesTheSettingsShow) {
  using M = Mistake;
  struct Case {
    std::string text;
    std::vector<Mistake> mistakes;
  };
  // The lists are compared in order as well as by content. In "in.euc 0 1 out.euc" the output path
  // is read as "0" and the select mode as "out.euc", which gives WordForNumber first and then
  // TokensOutOfOrder.
  const std::vector<Case> cases{
      {"in.euc out.euc 0 1", {}},
      {"in.euc\r\nout.euc\r\n+1\r\n0100\r\nwater\r\n", {}},
      {"in.euc out.euc 1 2\x1A trailing words", {}},
      {"\xEF\xBB\xBFin.euc out.euc 0 1", {M::SettingsByteOrderMark}},
      {"\xFF\xFEi\0n\0 \0o\0"s, {M::SettingsUtf16}},
      {"i\0n\0 \0o\0u\0t\0 \0"s, {M::SettingsUtf16}},
      {"in.euc out.euc reading verbs", {M::WordForNumber}},
      {"in.euc out.euc 0 verbs", {M::WordForNumber}},
      {"in.euc 0 1 out.euc", {M::WordForNumber, M::TokensOutOfOrder}},
      {"7 out.euc 0 1", {M::TokensOutOfOrder}},
      {"in.euc out.euc 1x 2", {M::NumberCutShort}},
      {"in.euc out.euc 0x10 2", {M::NumberCutShort}},
      {"in.euc out.euc 2147483648 2", {M::NumberOutOfRange}},
      {"in.euc out.euc -2147483648 2147483647", {}},
      {"in.euc out.euc", {M::MissingSetting}},
      {"in.euc out.euc 1", {M::MissingSetting}},
      {"in.euc out.euc 0 2 water", {M::IgnoredToken}},
      {"in.euc out.euc 0 100 hot water", {M::IgnoredToken}},
      {"in.euc out.euc 0 100", {M::EmptyPattern}},
      {"in.euc out.euc 0 100 \xE6\xB0\xB4", {M::PatternUtf8}},
      {"in.euc out.euc 0 100 \x90\x85", {M::PatternNotEucJp}},
      {"in.euc out.euc 0 100 \xBF\xE5", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mistakesIn(c.text), c.mistakes) << ::testing::PrintToString(c.text);
  }
}

TEST(SettingsText, PeeksWithoutMovingTheFileAndStopsAt1A) {
  const File file = support::fileHolding(
      "a b 0 1\x1A"
      "after");
  EXPECT_EQ(peekSettingsText(file).bytes, "a b 0 1");
  EXPECT_EQ(readRunConfig(file), (RunConfig{"a", "b", 0, 1, ""}));

  // Twice the limit in spaces must come back as exactly the limit.
  const std::string big(2 * kSettingsTextLimit, ' ');
  EXPECT_EQ(peekSettingsText(support::fileHolding(big)).bytes.size(), kSettingsTextLimit);

  // A pipe's bytes are left to the settings reader.
  int ends[2] = {-1, -1};
  ASSERT_EQ(::pipe(ends), 0);
  const File reading{ends[0]};
  File writing{ends[1]};
  ASSERT_EQ(::write(writing.descriptor, "a b 0 1", 7), 7);
  // With the writing end closed, the reader meets the end of the file after the seven bytes; left
  // open, a further read would wait.
  closeFile(writing);
  EXPECT_FALSE(peekSettingsText(reading).available);
  EXPECT_EQ(readRunConfig(reading), (RunConfig{"a", "b", 0, 1, ""}));
}

}  // namespace
}  // namespace dictsift
