#include "check/analysis/reach.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse/entry_line_parser.h"
#include "support/euc_bytes.h"

namespace dictsift {
namespace {

using support::C;
using support::I;
using support::KAN;
using support::KANA;
using support::O;
using support::RU;

TEST(Reach, TellsVerbAndAdjectiveTags) {
  struct Case {
    std::string gloss;
    bool verb;
    bool adjective;
  };
  const std::vector<Case> cases{
      {"/(v5k,vt) to write/", true, false},
      {"/(v1) to eat/", true, false},
      {"/(v9) a verb of a kind to come/", true, false},  // any digit after the v
      {"/(v5k,n9) to write/", true, false},              // a group may hold any digit
      {"/(v0) to do/", true, false},
      {"/(exp,v5r) long/", true, false},  // a tag after the first in its group
      {"/(v2a-s,vi) to be possible/", true, false},
      {"/(vs-i) to do/", true, false},
      {"/(vk) to come/", true, false},
      {"/(n) water/(v5s) to cuddle/", true, false},  // a tag of a later sense
      {"/(n,vs) study/", false, false},              // a noun that takes suru
      {"/(vi) (vt) to/", false, false},              // transitivity alone
      {"/(aux-v) and/", false, false},
      {"/(V5K) to write/", false, false},   // tags are lowercase
      {"/(v5k to write/", false, false},    // no closing bracket
      {"/(v 5k) to write/", false, false},  // a space is no tag byte
      {"/(adj-i) red/", false, true},
      {"/(adj-ix) good/", false, true},
      {"/(adj-na,adj-i) /", false, true},
      {"/(adj-no) /", false, false},
      {"/(adj-i-x) /", false, false},
      {"/() (,) (adj) /", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(carriesWordTag(SelectionRule::SelectVerbs, c.gloss), c.verb) << c.gloss;
    EXPECT_EQ(carriesWordTag(SelectionRule::SelectAdjectives, c.gloss), c.adjective) << c.gloss;
    EXPECT_FALSE(carriesWordTag(SelectionRule::SelectAll, c.gloss));
    EXPECT_FALSE(carriesWordTag(SelectionRule::SelectGlossContains, c.gloss));
  }
}

// The reach of the rule over lines, each judged as the run judges it.
RuleReach reachOver(const std::vector<std::string>& lines, const RunConfig& config,
                    std::vector<std::optional<MissCause>>* causes = nullptr) {
  RuleReach reach;
  ByteString built;
  std::uint64_t number = 0;
  for (const std::string& line : lines) {
    const ParsedEntry parsed = parseEntryLine(line, config.key, built);
    const LineSeen seen{.line = line,
                        .number = ++number,
                        .parsed = &parsed,
                        .verdict = judgeEntry(config.rule, config.glossPattern, parsed.entry),
                        .config = &config};
    tallyReach(reach, seen);
    if (causes != nullptr) causes->push_back(missCause(seen));
  }
  return reach;
}

TEST(Reach, CountsWhatTheRuleKeepsAgainstTheTags) {
  const std::string taberu = "\xBF\xA9\xA4\xD9" + RU;
  const std::vector<std::string> lines{
      taberu + " " + O + KANA + C + " /(v1,vt) to eat/",  // tagged, kept
      KANA + RU + " /(v5r) to be/",                       // kana only
      KAN + " " + O + KANA + C + " /(v5s) to say/",       // another ending
      taberu + " " + O + KANA + C + " /(v1) eating/",     // no verb marker
      "AB " + O + KANA + C + " /(v5k) to/",               // too short: two bytes
      KAN + RU + " " + O + KANA + C + " /(exp) to go/",   // kept, untagged
      KAN + I + " " + O + KANA + C + " /(adj-i) red/",    // no verb ending, and no verb tag
  };
  RunConfig verbs;
  verbs.rule = SelectionRule::SelectVerbs;
  std::vector<std::optional<MissCause>> causes;
  const RuleReach reach = reachOver(lines, verbs, &causes);
  EXPECT_EQ(reach.tagged, 5U);
  EXPECT_EQ(reach.taggedKept, 1U);
  EXPECT_EQ(reach.untaggedKept, 1U);
  EXPECT_EQ(missedCount(reach), 4U);
  EXPECT_EQ(reach.missedBy, (std::array<std::uint64_t, kMissCauses>{1, 1, 1, 1}));
  EXPECT_EQ(causes, (std::vector<std::optional<MissCause>>{
                        std::nullopt, MissCause::KanaOnly, MissCause::OtherEnding,
                        MissCause::NoVerbMarker, MissCause::TooShort, std::nullopt, std::nullopt}));

  RunConfig adjectives;
  adjectives.rule = SelectionRule::SelectAdjectives;
  const RuleReach adjectiveReach =
      reachOver({KAN + I + " " + O + KANA + C + " /(adj-i) red/", KANA + I + " /(adj-i) good/",
                 KAN + I + " " + O + KANA + C + " /(n) a/"},
                adjectives);
  EXPECT_EQ(adjectiveReach.tagged, 2U);
  EXPECT_EQ(adjectiveReach.taggedKept, 1U);
  EXPECT_EQ(adjectiveReach.untaggedKept, 1U);
  EXPECT_EQ(adjectiveReach.missedBy[static_cast<std::size_t>(MissCause::KanaOnly)], 1U);
}

TEST(Reach, CountsAJapanesePatternFoundOutsideTheGloss) {
  const std::string water = "\xBF\xE5";
  const std::vector<std::string> lines{
      water + " " + O + KANA + C + " /water/",
      KAN + water + " " + O + KANA + C + " /flood " + water + "/",  // kept: the gloss holds it
      KANA + " " + O + water + C + " /w/",
      KAN + " /(n) fire/",
  };
  RunConfig config;
  config.rule = SelectionRule::SelectGlossContains;
  config.glossPattern = water;
  EXPECT_EQ(reachOver(lines, config).patternElsewhere, 2U);
  // In UTF-8, the pattern is in no gloss, and is looked for in the other fields as EUC-JP.
  config.glossPattern = "\xE6\xB0\xB4";
  EXPECT_EQ(reachOver(lines, config).patternElsewhere, 3U);
  config.glossPattern = "water";
  EXPECT_FALSE(isPatternBeyondAscii(config.glossPattern));
  EXPECT_EQ(reachOver(lines, config).patternElsewhere, 0U);
}

}  // namespace
}  // namespace dictsift
