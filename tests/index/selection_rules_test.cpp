#include "index/selection_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/text_store.h"
#include "support/euc_bytes.h"

namespace dictsift {
namespace {

using support::I;
using support::KAN;
using support::RU;
using support::U;

// Entries whose texts live in the fixture's store.
class RulesTest : public ::testing::Test {
 protected:
  TextStore store;

  DictionaryEntry entry(const std::string& headword, const std::string& gloss) {
    const std::string_view line = keepText(store, headword + " " + gloss);
    return {line, line.substr(0, headword.size()), {}, line.substr(headword.size() + 1)};
  }
  DictionaryEntry comment() { return {keepText(store, "#comment"), {}, {}, {}}; }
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

class SelectEntriesTest : public RulesTest {
 protected:
  EntryIndex index;

  void add(const std::string& key, const DictionaryEntry& e) {
    insertEntry(index, keepText(store, key), e);
  }

  std::vector<std::string> selected(std::int32_t mode, std::string_view pattern = "") {
    EntryIndex other;
    insertEntry(other, "stale", entry("stale", "to be cleared"));
    Selection selection = wholeIndex(other);
    selectEntries(index, mode, pattern, selection);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < selection.refs.size(); ++i) {
      lines.emplace_back(selectedAt(selection, i).entry.sourceLine);
    }
    return lines;
  }
};

TEST_F(SelectEntriesTest, KeepsIndexOrderUnderEveryRule) {
  add("b", entry(KAN + RU, "to eat 1"));
  add("", comment());
  add("a", entry(KAN + I, "red"));
  add("b", entry(KAN + U, "to eat 2"));
  add("c", entry(KAN + U, "noun"));

  const std::vector<std::string> all{"#comment", KAN + I + " red", KAN + RU + " to eat 1",
                                     KAN + U + " to eat 2", KAN + U + " noun"};
  for (const std::int32_t mode : {0, 3, 99, 101, -1}) EXPECT_EQ(selected(mode), all) << mode;
  EXPECT_EQ(selected(1), (std::vector<std::string>{KAN + RU + " to eat 1", KAN + U + " to eat 2"}));
  EXPECT_EQ(selected(2), (std::vector<std::string>{KAN + I + " red"}));
  EXPECT_EQ(selected(100, "eat"),
            (std::vector<std::string>{KAN + RU + " to eat 1", KAN + U + " to eat 2"}));
  EXPECT_EQ(selected(100, ""), all);
}

TEST_F(SelectEntriesTest, EmptyIndexGivesEmptySelection) {
  for (const std::int32_t mode : {0, 1, 2, 100}) EXPECT_TRUE(selected(mode).empty()) << mode;
}

TEST_F(SelectEntriesTest, RefersToTheIndexEntriesWithoutCopyingThem) {
  const DictionaryEntry verb = entry(KAN + RU, "to go");
  add("k", verb);
  for (const std::int32_t mode : {0, 1}) {
    Selection selection;
    selectEntries(index, mode, "", selection);
    ASSERT_EQ(selection.refs.size(), 1u) << mode;
    EXPECT_EQ(selectedAt(selection, 0).entry.sourceLine.data(), verb.sourceLine.data()) << mode;
  }
}

}  // namespace
}  // namespace dictsift
