/*
 * Pins down what judgeEntry decides about an entry, with the reason, ending and marker it reports,
 * and what the quick test mayKeep answers for a raw line. The table tests build entries directly
 * over lines owned by the fixture, so they need no parser. The random test sends lines through
 * parseEntryLine and takes judgeEntry as the reference: where a rule keeps the parsed entry,
 * mayKeep must answer true for its line. The opposite is not required, since mayKeep may pass a
 * line that the rule then rejects.
 */
#include "index/selection_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "parse/entry_line_parser.h"
#include "support/euc_bytes.h"

namespace dictsift {
namespace {

using support::C;
using support::I;
using support::IS;
using support::KAN;
using support::KANA;
using support::LC;
using support::O;
using support::RC;
using support::RU;
using support::U;

// Entries whose lines live in the fixture.
class RulesTest : public ::testing::Test {
 protected:
  // Entries hold views into these strings. A deque leaves its elements in place when one is
  // appended, whereas a growing vector would move them and leave views of short strings dangling.
  std::deque<std::string> lines;

  // Joins the two texts with one space and cuts the fields out by length, leaving the reading
  // empty. For KAN + RU and "food" the headword is bytes 0 to 5 and the gloss starts at byte 7.
  // With an empty gloss the start equals the line's length, which substr accepts and answers with
  // an empty view.
  DictionaryEntry entry(const std::string& headword, const std::string& gloss) {
    const std::string_view line = lines.emplace_back(headword + " " + gloss);
    return {line, line.substr(0, headword.size()), {}, line.substr(headword.size() + 1)};
  }
  // With only sourceLine filled, a rule sees an empty headword and an empty gloss.
  DictionaryEntry comment() { return {lines.emplace_back("#comment"), {}, {}, {}}; }
};

using R = RuleReason;

// The verdict with its reason, the ending the rule looked at and the marker it found.
struct Expected {
  bool kept;
  RuleReason reason;
  // A row that leaves out the ending or the marker demands that the verdict reports an empty one,
  // since both are compared every time.
  std::string ending = "";
  std::string marker = "";
};

void expectVerdict(const RuleVerdict& verdict, const Expected& expected, std::string_view line) {
  const std::string where = ::testing::PrintToString(std::string(line));
  EXPECT_EQ(verdict.kept, expected.kept) << where;
  EXPECT_EQ(verdict.reason, expected.reason) << where;
  EXPECT_EQ(verdict.ending, expected.ending) << where;
  EXPECT_EQ(verdict.marker, expected.marker) << where;
}

TEST_F(RulesTest, Verbs) {
  struct Case {
    DictionaryEntry entry;
    Expected verdict;
  };
  const std::string su = "\xA4\xB9";
  const std::vector<Case> cases{
      {entry(KAN + RU, "(vt) to eat"), {true, R::VerbEndingAndMarker, RU, "(vt)"}},
      {entry(KAN + RU, "to eat (vi)"), {true, R::VerbEndingAndMarker, RU, "(vi)"}},
      {entry(KAN + RU, "food"), {false, R::NoVerbMarker, RU}},
      {entry(KAN + I, "(vt)"), {false, R::NotVerbEnding, I}},
      // "to " inside a longer word still matches; "to" at the very end lacks the space.
      {entry(KAN + U, "potato "), {true, R::VerbEndingAndMarker, U, "to "}},
      {entry(KAN + U, "potato"), {false, R::NoVerbMarker, U}},
      {entry(KAN + U, "(VT) TO "), {false, R::NoVerbMarker, U}},
      {entry(KAN + U, "To go"), {false, R::NoVerbMarker, U}},
      {entry(RU, "to do"), {false, R::NoEnding}},  // a single character has no ending
      {entry("", "to do"), {false, R::NoEnding}},
      {entry("x" + RU, "to do"), {false, R::NoEnding}},  // 3 bytes: no ending
      // The ending ignores character boundaries.
      {entry("xx" + RU, "to do"), {true, R::VerbEndingAndMarker, RU, "to "}},
      {entry(KAN + su, "to do"), {true, R::VerbEndingAndMarker, su, "to "}},
      {entry(KAN + "\xA4\xAF", "to do"), {true, R::VerbEndingAndMarker, "\xA4\xAF", "to "}},
      {entry(KAN + "\xA4\xB0", "to do"), {true, R::VerbEndingAndMarker, "\xA4\xB0", "to "}},
      {entry(KAN + "\xA4\xE0", "to do"), {true, R::VerbEndingAndMarker, "\xA4\xE0", "to "}},
      {entry(KAN + "\xA4\xCC", "to do"), {true, R::VerbEndingAndMarker, "\xA4\xCC", "to "}},
      {entry(KAN + "\xA4\xD6", "to do"), {true, R::VerbEndingAndMarker, "\xA4\xD6", "to "}},
      {entry(KAN + "\xA4\xC4", "to do"), {true, R::VerbEndingAndMarker, "\xA4\xC4", "to "}},
      {entry(KAN + "\xA5\xEB", "to do"), {false, R::NotVerbEnding, "\xA5\xEB"}},  // katakana
      {comment(), {false, R::NoEnding}},
  };
  for (const Case& c : cases) {
    expectVerdict(judgeEntry(SelectionRule::SelectVerbs, "", c.entry), c.verdict,
                  c.entry.sourceLine);
  }
  // The rows above keep nine different endings: RU, U, su and six written as bytes. An ending
  // added to the list fails here, as a reminder that it needs a row.
  EXPECT_EQ(verbEndings().size(), 9u);
}

// The ending alone decides here: an empty gloss passes, and no marker is reported.
TEST_F(RulesTest, Adjectives) {
  struct Case {
    DictionaryEntry entry;
    Expected verdict;
  };
  // I + KAN has the adjective ending at its front, but the verdict must show the last two bytes,
  // BB FA, which are KAN.substr(2).
  const std::vector<Case> cases{
      {entry(KAN + I, ""), {true, R::AdjectiveEnding, I}},
      {entry("\xC2\xE7\xA4\xAD" + I, "big"), {true, R::AdjectiveEnding, I}},
      {entry(I, "good"), {false, R::NoEnding}},
      {entry("", ""), {false, R::NoEnding}},
      {entry(KAN + RU, "(vt)"), {false, R::NotAdjectiveEnding, RU}},
      {entry(I + KAN, ""), {false, R::NotAdjectiveEnding, KAN.substr(2)}},
      {comment(), {false, R::NoEnding}},
  };
  for (const Case& c : cases) {
    expectVerdict(judgeEntry(SelectionRule::SelectAdjectives, "", c.entry), c.verdict,
                  c.entry.sourceLine);
  }
}

TEST(SelectionRule, GlossContains) {
  // "water" stands in the line, the headword and the reading but not in the gloss, so a search in
  // the wrong field would show.
  const DictionaryEntry e{"water x", "water", "water", "cold drink"};
  const auto kept = [](const DictionaryEntry& entry, std::string_view pattern) {
    const RuleVerdict verdict = judgeEntry(SelectionRule::SelectGlossContains, pattern, entry);
    // Ties the reason to the flag, so each call below checks both.
    EXPECT_EQ(verdict.reason, verdict.kept ? R::GlossHoldsPattern : R::GlossLacksPattern);
    return verdict.kept;
  };
  EXPECT_FALSE(kept(e, "water")) << "headword and reading are not looked at";
  // The match is a plain run of bytes, not of words: this one spans the space.
  EXPECT_TRUE(kept(e, "d d"));
  EXPECT_FALSE(kept(e, "Cold"));
  EXPECT_FALSE(kept(e, "cold drinks"));
  EXPECT_TRUE(kept(e, ""));
  EXPECT_TRUE(kept({"#c", "", "", ""}, ""));
}

// Each rule keeps what its test keeps, and SelectAll keeps everything, comment lines included.
TEST_F(RulesTest, EachRuleKeepsWhatItsTestKeeps) {
  const std::vector<DictionaryEntry> entries{entry(KAN + RU, "to eat"), comment(),
                                             entry(KAN + I, "red"), entry(KAN + U, "noun")};
  const auto kept = [&](SelectionRule rule, std::string_view pattern) {
    std::vector<bool> passes;
    passes.reserve(entries.size());
    for (const DictionaryEntry& e : entries) passes.push_back(judgeEntry(rule, pattern, e).kept);
    return passes;
  };
  EXPECT_EQ(kept(SelectionRule::SelectAll, "eat"), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(judgeEntry(SelectionRule::SelectAll, "", comment()).reason, R::KeepsEverything);
  // The last entry has a verb ending, but "noun" holds no marker, so it is not kept as a verb.
  EXPECT_EQ(kept(SelectionRule::SelectVerbs, ""), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(kept(SelectionRule::SelectAdjectives, ""),
            (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(kept(SelectionRule::SelectGlossContains, "eat"),
            (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(kept(SelectionRule::SelectGlossContains, ""),
            (std::vector<bool>{true, true, true, true}));
}

// The quick test of a line never turns away a line that its rule keeps once parsed, even where a
// dropped corner bracket joins what the rule looks for, and it turns away the usual lines that
// hold nothing the rule looks for. Lines are made at random from pieces that matter to the parser
// and the rules, halves of multi-byte units included.
TEST(SelectionRule, MayKeepEveryLineThatTheRuleKeeps) {
  // The pieces can meet in ways that matter: "\xA1" before "\xD6" makes the bytes of LC, and "t",
  // LC, "o " in a gloss becomes "to " once the bracket is dropped, though the raw line never holds
  // "to ".
  const std::vector<std::string> pieces{KAN,  RU,      U,      I,    " ",    IS,     O,     C,
                                        LC,   RC,      "(vi)", "(v", "t)",   "i)",   "to",  "t",
                                        "o ", "water", "wa",   "#",  "\xA4", "\xA1", "\xD6"};
  struct RuleCase {
    SelectionRule rule;
    std::string pattern;
  };
  const std::vector<RuleCase> rules{{SelectionRule::SelectAll, ""},
                                    {SelectionRule::SelectVerbs, ""},
                                    {SelectionRule::SelectAdjectives, ""},
                                    {SelectionRule::SelectGlossContains, ""},
                                    {SelectionRule::SelectGlossContains, "water"},
                                    {SelectionRule::SelectGlossContains, "to " + I},
                                    {SelectionRule::SelectGlossContains, "\xA4"}};
  // The fixed seed gives the same lines in every run. The standard fixes this generator's output
  // but not that of its distributions, so the numbers are reduced with % instead.
  std::mt19937 random(20261215);
  ByteString built;
  int kept = 0;
  for (int n = 0; n < 40000; ++n) {
    std::string line;
    const int count = 1 + static_cast<int>(random() % 10);
    for (int i = 0; i < count; ++i) line += pieces[random() % pieces.size()];
    const DictionaryEntry entry = parseEntryLine(line, KeyField::None, built).entry;
    // A buffer of its own, because the fields of entry may be views into built.
    ByteString other;
    ASSERT_EQ(parseHeadword(line, other), entry.headword) << ::testing::PrintToString(line);
    for (const RuleCase& r : rules) {
      if (!judgeEntry(r.rule, r.pattern, entry).kept) continue;
      // Counts pairs of line and rule, so one line can add up to seven.
      ++kept;
      EXPECT_TRUE(mayKeep(r.rule, r.pattern, line, built)) << ::testing::PrintToString(line);
    }
  }
  EXPECT_GT(kept, 40000) << "the lines reach every rule's kept side";

  // The gloss holds "(vt)", but the headword ends in neither a verb nor an adjective ending, and
  // there is no corner bracket that could hide a match.
  const std::string noun = KAN + " " + O + KANA + C + " /(n) kanji (vt) to/";
  for (const SelectionRule rule : {SelectionRule::SelectVerbs, SelectionRule::SelectAdjectives,
                                   SelectionRule::SelectGlossContains}) {
    EXPECT_FALSE(mayKeep(rule, "water", noun, built));
  }
  EXPECT_TRUE(mayKeep(SelectionRule::SelectAll, "water", noun, built));
  EXPECT_TRUE(mayKeep(SelectionRule::SelectGlossContains, "water", noun + LC, built))
      << "a dropped corner bracket may join the pattern";
  EXPECT_TRUE(
      mayKeep(SelectionRule::SelectVerbs, "", KAN + RU + " " + O + KANA + C + " /x/", built))
      << "a verb ending: the gloss decides";
}

}  // namespace
}  // namespace dictsift
