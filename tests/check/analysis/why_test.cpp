/*
 * Checks the sentence that explains why a selection rule keeps or drops a dictionary line.
 * Settings text becomes a config, whyLine judges one line under it, and verdictText wraps the
 * result in an answer and a prediction to render what whyOf says. The cases run through the rules
 * for verbs, i-adjectives, a pattern in the gloss, and everything. The wording is also held
 * against the judgement itself, so the two cannot disagree unnoticed.
 */
#include "check/analysis/why.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/analysis/prediction.h"
#include "check/analysis/sayings.h"
#include "check/words/render.h"
#include "driver/run_config.h"
#include "index/selection_rules.h"
#include "parse/entry_line_parser.h"
#include "support/euc_bytes.h"
#include "support/why_line.h"

namespace dictsift {
namespace {

using support::C;
using support::I;
using support::KAN;
using support::KANA;
using support::O;
using support::RU;

using support::whyLine;

// What --why says of the rule's verdict on one line.
std::string verdictText(const WhyLine& line, const RunConfig& config) {
  // whyOf takes a whole answer, so the line is wrapped in one that holds nothing else, and front()
  // below is its verdict.
  WhyAnswer answer;
  answer.lines.push_back(line);
  Prediction prediction;
  // This must be the config the line was judged under, or the words would explain a different rule
  // from the one that decided.
  prediction.plan.settings.config = config;
  return rendered(whyOf(answer, prediction).lines.front().verdict, Display{false});
}

// Reads the text by position as config.dat is read: "d o 2 100 water" gives key field 2, rule 100
// and the pattern "water".
RunConfig settings(const std::string& text) {
  return tokenizeSettings(text).config;
}

// Each verdict begins as the rule decides, "kept" or "not kept", and names the reason.
TEST(Why, VerdictsFollowTheRule) {
  struct Case {
    const char* what;
    std::string line;
    RunConfig config;
    std::string verdict;  // the start of what it says
    bool whole = false;   // all that it says
  };
  const RunConfig verbs = settings("d o 0 1");
  const RunConfig adjectives = settings("d o 0 2");
  // The verb rule wants both an ending and a marker. "/(v1,vt) to see/" does not hold "(vt)" with
  // its own brackets, so it is kept through "to ". The i-adjective rule ignores the gloss, which
  // is why a line tagged (n) is kept. An ending needs 4 bytes: "abc" has 3, and the lone kana 2.
  // An empty pattern is found even in the empty gloss of a comment line.
  const std::vector<Case> cases{
      {"a verb", KAN + RU + " " + O + KANA + RU + C + " /(v1,vt) to see/", verbs,
       "kept: the headword ends in \\xA4\\xEB and the gloss holds \"to \""},
      {"a kana-only verb", KANA + RU + " /(v5r) to do/", verbs,
       "not kept: the headword is empty, because the line holds no reading in lenticular brackets "
       "(a1 da, a1 db), and the rule for verbs looks only at the headword's ending"},
      {"a line that begins with space", " " + O + KANA + RU + C + " /(v5r) to do/", verbs,
       "not kept: the line begins with space, so its headword is empty, and the rule for verbs"},
      {"no verb ending", KAN + I + " " + O + KANA + C + " /(vt) to do/", verbs,
       "not kept: the headword ends in \\xA4\\xA4, which is none of the verb endings"},
      {"no gloss marker", KAN + RU + " " + O + KANA + C + " /a noun/", verbs,
       "not kept: the headword ends in \\xA4\\xEB, but the gloss holds none of \"(vi)\", "
       "\"(vt)\" and \"to \""},
      {"a single character", RU + " " + O + KANA + C + " /(vt) to do/", verbs,
       "not kept: the headword \"\\xA4\\xEB\" has fewer than 4 bytes, so it has no ending: a "
       "single character is never kept"},
      {"three bytes", "abc " + O + KANA + C + " /(vt) to do/", adjectives,
       "not kept: the headword \"abc\" has fewer than 4 bytes, so it has no ending", true},
      {"a comment", "# " + KAN + RU + " to do", verbs, "not kept: a comment line"},
      {"a comment under the i-adjective rule", "# " + KAN + I, adjectives,
       "not kept: a comment line (its first byte is #) has no headword, and the rule for "
       "i-adjectives looks only at the headword's ending"},
      {"an i-adjective", KAN + I + " " + O + KANA + I + C + " /(n) a noun/", adjectives,
       "kept: the headword ends in \\xA4\\xA4 (the rule looks at nothing else"},
      {"no i ending", KAN + RU + " " + O + KANA + C + " /red/", adjectives,
       "not kept: the headword ends in \\xA4\\xEB, not in \\xA4\\xA4"},
      {"gloss found", "water " + O + KANA + C + " /cold water/", settings("d o 2 100 water"),
       "kept: the gloss holds 'water'"},
      {"gloss not found", "water " + O + KANA + C + " /ice/", settings("d o 2 100 water"),
       "not kept: the gloss does not hold 'water' (the rule looks only at the gloss)"},
      {"a comment under a pattern", "# water", settings("d o 2 100 water"),
       "not kept: the gloss does not hold 'water' (a comment line has no gloss)"},
      {"an empty pattern", "# a comment", settings("d o 2 100"),
       "kept: the pattern is empty, and every gloss holds it"},
      {"everything", "# a comment", settings("d o 0 0"), "kept: rule 0 (everything) keeps"},
  };
  for (const Case& c : cases) {
    const WhyLine line = whyLine(c.line, c.config);
    const std::string verdict = verdictText(line, c.config);
    // Most cases give only the start of the sentence, enough to fix the verdict and its reason
    // while the rest may be reworded.
    EXPECT_TRUE(verdict.starts_with(c.verdict)) << c.what << ": " << verdict;
    // Compared in full, "abc" must not gain the closing remark about a single character that the
    // lone kana gets, since it is too short but has three characters.
    if (c.whole) {
      EXPECT_EQ(verdict, c.verdict) << c.what;
    }
    // "not kept" does not start with "kept", so the first word alone tells the verdicts apart, and
    // it has to match the flag that whyLine set.
    EXPECT_EQ(verdict.starts_with("kept"), line.kept) << c.what << ": " << verdict;
  }
}

}  // namespace
}  // namespace dictsift
