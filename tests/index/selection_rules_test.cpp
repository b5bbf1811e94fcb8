#include "index/selection_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "support/euc_bytes.h"

namespace dictsift {
namespace {

using support::I;
using support::KAN;
using support::RU;
using support::U;

// Entries whose lines live in the fixture.
class RulesTest : public ::testing::Test {
 protected:
  std::deque<std::string> lines;

  DictionaryEntry entry(const std::string& headword, const std::string& gloss) {
    const std::string_view line = lines.emplace_back(headword + " " + gloss);
    return {line, line.substr(0, headword.size()), {}, line.substr(headword.size() + 1)};
  }
  DictionaryEntry comment() { return {lines.emplace_back("#comment"), {}, {}, {}}; }
};

TEST(SelectionRule, ForMode) {
  EXPECT_EQ(ruleForMode(1), SelectionRule::SelectVerbs);
  EXPECT_EQ(ruleForMode(2), SelectionRule::SelectAdjectives);
  EXPECT_EQ(ruleForMode(100), SelectionRule::SelectGlossContains);
  for (const std::int32_t mode : {0, 3, 99, 101, -1, -100, 2147483647}) {
    EXPECT_EQ(ruleForMode(mode), SelectionRule::SelectAll) << mode;
  }
}

TEST_F(RulesTest, Verbs) {
  struct Case {
    DictionaryEntry entry;
    bool passes;
  };
  const std::vector<Case> cases{
      {entry(KAN + RU, "(vt) to eat"), true},
      {entry(KAN + RU, "(vi)"), true},
      {entry(KAN + RU, "food"), false},
      {entry(KAN + I, "(vt)"), false},
      {entry(KAN + U, "potato "), true},  // "to " inside a longer word still matches
      {entry(KAN + U, "potato"), false},  // "to" at the very end lacks the space
      {entry(KAN + U, "(VT) TO "), false},
      {entry(KAN + U, "To go"), false},
      {entry(RU, "to do"), false},  // a single character has no ending
      {entry("", "to do"), false},
      {entry("x" + RU, "to do"), false},  // 3 bytes: no ending
      {entry("xx" + RU, "to do"), true},  // the ending ignores character boundaries
      {entry(KAN + "\xA4\xB9", "to do"), true},
      {entry(KAN + "\xA4\xAF", "to do"), true},
      {entry(KAN + "\xA4\xB0", "to do"), true},
      {entry(KAN + "\xA4\xE0", "to do"), true},
      {entry(KAN + "\xA4\xCC", "to do"), true},
      {entry(KAN + "\xA4\xD6", "to do"), true},
      {entry(KAN + "\xA4\xC4", "to do"), true},
      {entry(KAN + "\xA5\xEB", "to do"), false},  // katakana ru
      {comment(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isVerbEntry(c.entry), c.passes) << ::testing::PrintToString(c.entry.sourceLine);
  }
}

TEST_F(RulesTest, Adjectives) {
  EXPECT_TRUE(isAdjectiveEntry(entry(KAN + I, "")));
  EXPECT_TRUE(isAdjectiveEntry(entry("\xC2\xE7\xA4\xAD" + I, "big")));
  EXPECT_FALSE(isAdjectiveEntry(entry(I, "good")));
  EXPECT_FALSE(isAdjectiveEntry(entry("", "")));
  EXPECT_FALSE(isAdjectiveEntry(entry(KAN + RU, "(vt)")));
  EXPECT_FALSE(isAdjectiveEntry(entry(I + KAN, "")));
  EXPECT_FALSE(isAdjectiveEntry(comment()));
}

TEST(SelectionRule, GlossContains) {
  const DictionaryEntry e{"water x", "water", "water", "cold drink"};
  EXPECT_FALSE(glossContains(e, "water")) << "headword and reading are not looked at";
  EXPECT_TRUE(glossContains(e, "d d"));
  EXPECT_FALSE(glossContains(e, "Cold"));
  EXPECT_FALSE(glossContains(e, "cold drinks"));
  EXPECT_TRUE(glossContains(e, ""));
  EXPECT_TRUE(glossContains({"#c", "", "", ""}, ""));
}

// Each rule keeps what its test keeps, and SelectAll keeps everything, comment lines included.
TEST_F(RulesTest, PassesRuleAppliesTheRuleOfEachMode) {
  const std::vector<DictionaryEntry> entries{entry(KAN + RU, "to eat"), comment(),
                                             entry(KAN + I, "red"), entry(KAN + U, "noun")};
  const auto kept = [&](std::int32_t mode, std::string_view pattern) {
    std::vector<bool> passes;
    passes.reserve(entries.size());
    for (const DictionaryEntry& e : entries) {
      passes.push_back(passesRule(ruleForMode(mode), pattern, e));
    }
    return passes;
  };
  for (const std::int32_t mode : {0, 3, 99, 101, -1}) {
    EXPECT_EQ(kept(mode, "eat"), (std::vector<bool>{true, true, true, true})) << mode;
  }
  EXPECT_EQ(kept(1, ""), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(kept(2, ""), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(kept(100, "eat"), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(kept(100, ""), (std::vector<bool>{true, true, true, true}));
}

}  // namespace
}  // namespace dictsift
