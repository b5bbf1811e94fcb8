#include "check/analysis/settings_mistakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/virtual_folder.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// config.dat holding text, read as a run reads it.
SettingsFile settingsOf(std::string_view text) {
  Source source{nullptr, text};
  return readRunConfig(source);
}

// The mistakes found in a config.dat holding text, in a folder.
std::vector<Finding> findingsIn(const std::string& text, const Folder& folder) {
  const SettingsFile settings = settingsOf(text);
  EXPECT_EQ(settings.error, 0);
  ClaimedNames claimed;
  return settingsMistakes(settings, {folder, settings.config, claimed});
}

// The kinds of mistake found in a config.dat holding text, in an empty folder.
std::vector<Mistake> mistakesIn(const std::string& text) {
  std::vector<Mistake> kinds;
  for (const Finding& finding : findingsIn(text, support::VirtualFolder())) {
    kinds.push_back(finding.mistake);
  }
  return kinds;
}

TEST(SettingsMistakes, NamesTheMistakesTheSettingsShow) {
  using M = Mistake;
  struct Case {
    std::string text;
    std::vector<Mistake> mistakes;
  };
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
      // What the rest is read as is named too: here a word where the select mode belongs.
      {"in.euc out.euc 1x 2", {M::NumberCutShort, M::WordForNumber}},
      {"in.euc out.euc 0x10 2", {M::NumberCutShort, M::WordForNumber}},
      {"in.euc out.euc 0 1x", {M::NumberCutShort, M::IgnoredToken}},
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
    EXPECT_EQ(mistakesIn(c.text), c.mistakes) << ::testing::PrintToString(c.text);
  }
}

// A path cut at its spaces is named when the words together name a file: two words or three,
// as they are, in quotes or after backslashes as a shell would take them; quotes around such a
// path are named with it, in one finding.
TEST(SettingsMistakes, NamesAPathCutAtItsSpaces) {
  support::VirtualFolder folder;
  folder.file("my dict.euc", "").file("my big dict.euc", "");
  using W = SpaceWritten;
  struct Case {
    std::string text;
    std::string word;
    std::string next;
    std::string joined;
    SpaceWritten written = W::Bare;
  };
  const std::vector<Case> cases{
      {"my dict.euc out.euc 0 1", "my", "dict.euc", "my dict.euc"},
      {"my big dict.euc out.euc 0 1", "my", "big", "my big dict.euc"},
      {"in.euc my dict.euc 0 1", "my", "dict.euc", "my dict.euc"},
      {"\"my dict.euc\" out.euc 0 1", "\"my", "dict.euc\"", "my dict.euc", W::InQuotes},
      {"in.euc 'my big dict.euc' 0 1", "'my", "big", "my big dict.euc", W::InQuotes},
      {"my\\ dict.euc out.euc 0 1", "my\\", "dict.euc", "my dict.euc", W::AfterBackslash},
      {"my\\ big\\ dict.euc out.euc 0 1", "my\\", "big\\", "my big dict.euc", W::AfterBackslash},
  };
  for (const Case& c : cases) {
    const std::vector<Finding> findings = findingsIn(c.text, folder);
    ASSERT_FALSE(findings.empty()) << c.text;
    const Finding& finding = findings.front();
    EXPECT_EQ(finding.mistake, Mistake::PathWithSpace) << c.text;
    EXPECT_EQ(finding.word, c.word) << c.text;
    EXPECT_EQ(finding.next, c.next) << c.text;
    EXPECT_EQ(finding.joined, c.joined) << c.text;
    EXPECT_EQ(finding.spaceWritten, c.written) << c.text;
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [](const Finding& f) {
                              return f.mistake == Mistake::PathWithSpace ||
                                     f.mistake == Mistake::QuotedToken;
                            }),
              1)
        << c.text;
  }
  // Quotes around words that name no file together are quotes, not a path cut at a space.
  const std::vector<Finding> quoted = findingsIn("\"no such.euc\" out.euc 0 1", folder);
  ASSERT_FALSE(quoted.empty());
  EXPECT_EQ(quoted.front().mistake, Mistake::QuotedToken);
}

// UTF-16 text of ASCII characters holds a 00 byte beside every other one: a quarter of the
// first bytes, and no fewer, tells it apart.
TEST(SettingsMistakes, TellsUtf16ByItsShareOfZeroBytes) {
  using namespace std::string_literals;
  EXPECT_TRUE(looksLikeUtf16("abcdefghijkl\0\0\0\0"s));
  EXPECT_FALSE(looksLikeUtf16("abcdefghijklm\0\0\0"s));
  EXPECT_TRUE(looksLikeUtf16("a\0\0\0"s));
  EXPECT_FALSE(looksLikeUtf16("\0\0\0"s)) << "fewer than 4 bytes";
  // Only the first 64 bytes count.
  EXPECT_FALSE(looksLikeUtf16(std::string(64, 'a') + std::string(64, '\0')));
  EXPECT_TRUE(looksLikeUtf16(std::string(16, '\0') + std::string(48, 'a') + "more"));
}

}  // namespace
}  // namespace dictsift
