/*
 * Checks which kinds of mistake are named for a given config.dat text. Each text is put in a file,
 * read by readRunConfig and passed to settingsMistakes, and the kinds found are compared with
 * those expected. The cases share no state, so one can be added or moved alone.
 */
#include "check/settings_mistakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// The kinds of mistake found in a config.dat holding text, read as a run reads it.
std::vector<Mistake> mistakesIn(const std::string& text) {
  const SettingsFile settings = readRunConfig(support::fileHolding(text));
  // Not ASSERT_EQ: a fatal assertion returns without a value, which a function returning a vector
  // cannot do.
  EXPECT_EQ(settings.error, 0);
  std::vector<Mistake> kinds;
  for (const Finding& finding : settingsMistakes(settings)) kinds.push_back(finding.mistake);
  return kinds;
}

TEST(SettingsMistakes, NamesTheMistakesTheSettingsShow) {
  using M = Mistake;
  struct Case {
    std::string text;
    // Compared as a vector, so the order of the findings and any repeat count too.
    std::vector<Mistake> mistakes;
  };
  // Texts holding \0 need the s suffix, or they would end at the first zero byte. The number
  // limits are those of a signed 32-bit integer: 2147483647 and -2147483648 pass, 2147483648 is
  // out of range.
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
      {"", {M::MissingSetting}},
      {"in.euc", {M::MissingSetting}},
      {"in.euc out.euc 1", {M::MissingSetting}},
      {"in.euc out.euc 0 2 water", {M::IgnoredToken}},
      {"in.euc out.euc 0 100 hot water", {M::IgnoredToken}},
      {"in.euc out.euc 0 100", {M::EmptyPattern}},
      {"in.euc out.euc 0 100 \xE6\xB0\xB4", {M::PatternUtf8}},
      {"in.euc out.euc 0 100 \x90\x85", {M::PatternNotEucJp}},
      {"in.euc out.euc 0 100 \xBF\xE5", {}},
      {"#in.euc out.euc 0 1", {M::CommentInSettings}},
      {"in.euc out.euc 0 100 #water", {M::CommentInSettings}},
      {"'in.euc' out.euc 0 1", {M::QuotedToken}},
      {"in.euc \"out.euc 0 1", {M::QuotedToken}},
      {"in.euc out.euc headword 1", {M::WordForNumber}},
      {"in.euc out.euc headword verbs", {M::WordForNumber}},
  };
  for (const Case& c : cases) {
    // PrintToString shows unprintable bytes as escapes, so a failing case can be told apart.
    EXPECT_EQ(mistakesIn(c.text), c.mistakes) << ::testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace dictsift
