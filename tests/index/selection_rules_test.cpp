#include "index/selection_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dictsift {
namespace {

const ByteString RU = "\xA4\xEB";
const ByteString U = "\xA4\xA6";
const ByteString I = "\xA4\xA4";
const ByteString KAN = "\xB4\xC1";  // a kanji

DictionaryEntry entry(const ByteString& headword, const ByteString& gloss) {
  return {headword + " " + gloss, headword, "", gloss};
}

TEST(SelectionRules, RuleForMode) {
  EXPECT_EQ(ruleForMode(1), SelectionRule::SelectVerbs);
  EXPECT_EQ(ruleForMode(2), SelectionRule::SelectAdjectives);
  EXPECT_EQ(ruleForMode(100), SelectionRule::SelectGlossContains);
  for (const std::int32_t mode : {0, 3, 99, 101, -1, -100, 2147483647}) {
    EXPECT_EQ(ruleForMode(mode), SelectionRule::SelectAll) << mode;
  }
}

TEST(SelectionRules, Verbs) {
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
      {{"#comment", "", "", ""}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isVerbEntry(c.entry), c.passes) << ::testing::PrintToString(c.entry.sourceLine);
  }
}

TEST(SelectionRules, Adjectives) {
  EXPECT_TRUE(isAdjectiveEntry(entry(KAN + I, "")));
  EXPECT_TRUE(isAdjectiveEntry(entry("\xC2\xE7\xA4\xAD" + I, "big")));
  EXPECT_FALSE(isAdjectiveEntry(entry(I, "good")));
  EXPECT_FALSE(isAdjectiveEntry(entry("", "")));
  EXPECT_FALSE(isAdjectiveEntry(entry(KAN + RU, "(vt)")));
  EXPECT_FALSE(isAdjectiveEntry(entry(I + KAN, "")));
}

TEST(SelectionRules, GlossContains) {
  const DictionaryEntry e{"water x", "water", "water", "cold drink"};
  EXPECT_FALSE(glossContains(e, "water")) << "headword and reading are not looked at";
  EXPECT_TRUE(glossContains(e, "d d"));
  EXPECT_FALSE(glossContains(e, "Cold"));
  EXPECT_FALSE(glossContains(e, "cold drinks"));
  EXPECT_TRUE(glossContains(e, ""));
  EXPECT_TRUE(glossContains({"#c", "", "", ""}, ""));
}

std::vector<ByteString> selected(const EntryIndex& index, std::int32_t mode,
                                 std::string_view pattern = "") {
  Selection selection;
  insertEntry(selection, "stale", entry("stale", "to be cleared"));
  selectEntries(index, mode, pattern, selection);
  std::vector<ByteString> lines;
  for (const auto& [key, e] : selection) lines.push_back(e.sourceLine);
  EXPECT_EQ(lines.size(), selection.size());
  return lines;
}

TEST(SelectEntries, KeepsIndexOrderUnderEveryRule) {
  EntryIndex index;
  insertEntry(index, "b", entry(KAN + RU, "to eat 1"));
  insertEntry(index, "", {"#comment", "", "", ""});
  insertEntry(index, "a", entry(KAN + I, "red"));
  insertEntry(index, "b", entry(KAN + U, "to eat 2"));
  insertEntry(index, "c", entry(KAN + U, "noun"));

  const std::vector<ByteString> all{"#comment", KAN + I + " red", KAN + RU + " to eat 1",
                                    KAN + U + " to eat 2", KAN + U + " noun"};
  for (const std::int32_t mode : {0, 3, 99, 101, -1}) EXPECT_EQ(selected(index, mode), all) << mode;
  EXPECT_EQ(selected(index, 1),
            (std::vector<ByteString>{KAN + RU + " to eat 1", KAN + U + " to eat 2"}));
  EXPECT_EQ(selected(index, 2), (std::vector<ByteString>{KAN + I + " red"}));
  EXPECT_EQ(selected(index, 100, "eat"),
            (std::vector<ByteString>{KAN + RU + " to eat 1", KAN + U + " to eat 2"}));
  EXPECT_EQ(selected(index, 100, ""), all);
}

TEST(SelectEntries, EmptyIndexGivesEmptySelection) {
  for (const std::int32_t mode : {0, 1, 2, 100}) EXPECT_TRUE(selected(EntryIndex{}, mode).empty());
}

}  // namespace
}  // namespace dictsift
