/*
 * Checks the exact English given for mistakes in config.dat and for the settings as they are shown
 * back. Settings text is tokenized in memory, searched for mistakes against an empty folder, put
 * into words by sayFindings and rendered with a default Display. The second test needs no
 * prediction: it goes straight from the tokenized config to the lines that show it. Nearly all
 * expectations are whole strings, so a change of wording has to be made here as well.
 */
#include "check/analysis/sayings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/analysis/settings_mistakes.h"
#include "check/words/render.h"
#include "support/virtual_folder.h"

namespace dictsift {
namespace {

// A prediction that has read config.dat holding text, with the mistakes the settings show.
Prediction predictionOf(const std::string& text) {
  Prediction prediction;
  // Config and tokens come from one tokenizing, so the mistakes point at the same words that the
  // config was read from.
  TokenizedSettings settings = tokenizeSettings(text);
  prediction.plan.settings = {text, settings.config, settings.tokens};
  // No file is read here, so the step is set by hand, and the plan stands as one whose config.dat
  // was read.
  fileIn(prediction.plan, FileRole::Settings).step = FileStep::Read;
  ClaimedNames claimed;
  // The folder stays empty, so no two words can together name a file, and no path cut at its space
  // is found ahead of the mistake a case expects.
  const support::VirtualFolder folder;
  prediction.findings =
      settingsMistakes(prediction.plan.settings, {folder, settings.config, claimed});
  // Comes after the findings are stored, since it works on the prediction and fills in the said
  // that the test renders.
  sayFindings(prediction);
  return prediction;
}

// What the settings mistakes say of the run that then goes on: the values it takes in their
// place, and what it keeps.
TEST(Sayings, SayWhatTheRunDoesInstead) {
  struct Case {
    std::string settings;
    std::string text;  // the words of the first finding
  };
  // Tokens are taken by position: "in 0 1 out.euc" gives input "in", output "0" and key field 1,
  // which leaves 'out.euc' for the select mode. Adjacent literals join into one string, so a space
  // at the end of a piece counts.
  const std::vector<Case> cases{
      {"in out reading verbs",
       "'reading' stands where the key field belongs (for 'reading' write 1), and 'verbs' stands "
       "where the select mode belongs (for 'verbs' write 1). A word is not a number: 'reading' "
       "reads "
       "as 0, and no later token is read, so the select mode reads as 0 too: rule 0 "
       "(everything) keeps every entry. The key field is 0 headword, 1 reading or 2 gloss; the "
       "select mode is 1 verbs, 2 i-adjectives, 100 glosses holding a pattern, anything else "
       "everything."},
      {"in out 0 verbs",
       "'verbs' stands where the select mode belongs (for 'verbs' write 1). A word is not a "
       "number: "
       "'verbs' reads as 0, and no later token is read: rule 0 (everything) keeps every entry. "
       "The key field is 0 headword, 1 reading or 2 gloss; the select mode is 1 verbs, "
       "2 i-adjectives, 100 glosses holding a pattern, anything else everything."},
      {"in out 1",
       "config.dat ends before the select mode: it reads as 0 (rule 0: everything). config.dat "
       "takes: input output keyfield selectmode, and a pattern after rule 100."},
      {"in out",
       "config.dat ends before the key field: the key field and the select mode read as 0 "
       "(key 0: headword, rule 0: everything). config.dat takes: input output keyfield "
       "selectmode, and a pattern after rule 100."},
      {"in out 1x 2",
       "'1x' stands where the key field belongs: the number ends before 'x', so it reads as 1, "
       "and the next token is read from 'x' on."},
      {"in out 0 2 water",
       "'water' after the select mode is never read: a pattern is read only under rule 100, and "
       "rule 2 (i-adjectives) takes none."},
      {"in out 0 100 hot water",
       "'water' after the pattern 'hot' is never read: the pattern ends at the first white "
       "space, and it cannot hold a space."},
      {"in 0 1 out.euc",
       "'out.euc' stands where the select mode belongs. A word is not a number: 'out.euc' reads as "
       "0, and no later token is read: rule 0 (everything) keeps every entry. The key field is 0 "
       "headword, 1 reading or 2 gloss; the select mode is 1 verbs, 2 i-adjectives, 100 glosses "
       "holding a pattern, anything else everything."},
      {"in out 0 100",
       "Rule 100 has no pattern after it: the pattern is empty, and every entry "
       "is kept. Write the text to look for after 100."},
  };
  for (const Case& c : cases) {
    const Prediction prediction = predictionOf(c.settings);
    // ASSERT ends the test before front() is called on an empty vector; the remaining cases are
    // then not run.
    ASSERT_FALSE(prediction.findings.empty()) << c.settings;
    // Only the first finding is compared. "in out 1x 2" has a second one, for the 'x' left where
    // the select mode belongs.
    EXPECT_EQ(rendered(prediction.findings.front().said, Display{}), c.text) << c.settings;
  }
}

// The settings as the answer shows them, each with what it means, from the table of setting
// values.
TEST(Sayings, SayWhatTheSettingsMean) {
  // Joins the lines into one string, adding the line feed after each, so the order and number of
  // lines are checked too.
  const auto shown = [](const std::string& text) {
    std::string lines;
    for (const Said& line : settingsShownOf(tokenizeSettings(text).config)) {
      lines += rendered(line, Display{}) + "\n";
    }
    return lines;
  };
  EXPECT_EQ(shown("in out 1 2"),
            "  input path   \"in\"\n  output path  \"out\"\n  key field    1 (key 1: reading)\n"
            "  select mode  2 (rule 2: i-adjectives)\n");
  // The pattern has a line of its own only under rule 100; the settings above, with rule 2, show
  // four lines.
  EXPECT_EQ(shown("in out 2 100 water"),
            "  input path   \"in\"\n  output path  \"out\"\n  key field    2 (key 2: gloss)\n"
            "  select mode  100 (rule 100: glosses holding 'water')\n  pattern      \"water\"\n");
  // Bytes outside ASCII are shown as escapes, and the path is then spelled again in hex, its plain
  // 'd' as 64. Negative numbers are shown as read, with what they lead to.
  EXPECT_EQ(shown("d\xA4\xA2 out -1 -7"),
            "  input path   \"d\\xA4\\xA2\" (bytes 64 a4 a2)\n  output path  \"out\"\n"
            "  key field    -1 (key -1: no field, so every key is empty and the lines keep their "
            "input order)\n  select mode  -7 (rule -7: everything)\n");
  // The 24 characters are 15 up to the opening quote, the quote itself and two escapes of 4 each.
  EXPECT_EQ(shown(std::string(250, '\xA4') + " out 0 0").substr(0, 24),
            "  input path   \"\\xA4\\xA4");
  // A path of 250 bytes is not spelled out in full; only the mark of the cut is looked for, so the
  // length at which it falls is not fixed here.
  EXPECT_NE(shown(std::string(250, '\xA4') + " out 0 0").find(" ...)"), std::string::npos);
}

}  // namespace
}  // namespace dictsift
