#include "check/analysis/prediction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/check_cases.h"
#include "support/virtual_folder.h"

namespace dictsift {
namespace {

// The kinds of mistake named, the notes of a finding after it.
std::vector<Mistake> mistakesOf(const Prediction& prediction) {
  std::vector<Mistake> kinds;
  for (const Finding& finding : prediction.findings) {
    kinds.push_back(finding.mistake);
    for (const Finding& note : finding.notes) kinds.push_back(note.mistake);
  }
  return kinds;
}

// Each case of the table, its folder held in memory: the check names exactly its mistakes, in
// the order of the table, and ends with status 0 only where it names none and the run completes.
TEST(Prediction, NamesTheMistakesOfEachCase) {
  for (const support::CheckCase& c : support::checkCases()) {
    if (!c.mistakes) continue;
    SCOPED_TRACE(c.what);
    const Prediction prediction = predictRun(support::caseFolder(c));
    EXPECT_EQ(mistakesOf(prediction), *c.mistakes);
    if (c.status >= 0) {
      EXPECT_EQ(prediction.status, c.status != 0 ? c.status : c.mistakes->empty() ? 0 : 3);
    }
  }
}

// Every mistake of the table is named by one case or another, so that the end-to-end tests hold
// the gate over the whole table; lack of memory by the tests of its own.
TEST(Prediction, TheCasesCoverEveryMistake) {
  std::set<Mistake> covered{Mistake::MemoryRunsOut};
  for (const support::CheckCase& c : support::checkCases()) {
    if (c.mistakes) covered.insert(c.mistakes->begin(), c.mistakes->end());
  }
  for (const Mistake mistake : everyMistake()) {
    EXPECT_TRUE(covered.contains(mistake)) << mistakeRow(mistake).title;
  }
}

// A path with a space to a dictionary that needs converting too: the plan writes the converted
// copy of it at once, where a link would only have led the next round to a second file; one
// that needs no converting is linked, as a copy of it would be the same bytes.
TEST(Prediction, ConvertsWhatALinkWouldLeadToInOneRound) {
  const std::string published = "\xBF\xA9\xA4\xD9\xA4\xEB [\xA4\xBF\xA4\xD9\xA4\xEB] /(v1) eat/\n";
  const std::string plain =
      "\xBF\xA9\xA4\xD9\xA4\xEB \xA1\xDA\xA4\xBF\xA4\xD9\xA4\xEB\xA1\xDB /(v1) eat/\n";
  struct Case {
    const char* what;
    std::string dictionary;
    ActionKind kind;
    std::string named;  // what config.dat then names
  };
  for (const Case& c :
       {Case{"published", published, ActionKind::WriteCopy, "my-dict.converted.euc"},
        Case{"in EUC-JP with its readings in lenticular brackets", plain, ActionKind::MakeLink,
             "my-dict.euc"}}) {
    SCOPED_TRACE(c.what);
    support::VirtualFolder folder;
    folder.file("config.dat", "my dict.euc verbs.euc 0 1").file("my dict.euc", c.dictionary);
    const Prediction prediction = predictRun(folder);
    ASSERT_EQ(prediction.fixPlan.size(), 2U);
    const Action& first = prediction.fixPlan.front();
    EXPECT_EQ(first.kind, c.kind);
    EXPECT_EQ(first.conversion.source, "my dict.euc");
    EXPECT_EQ(first.conversion.copy, c.named);
    EXPECT_EQ(first.conversion.brackets, c.kind == ActionKind::WriteCopy);
    EXPECT_EQ(prediction.fixPlan.back().kind, ActionKind::RewriteSettings);
    EXPECT_EQ(prediction.settings.text, c.named + " verbs.euc 0 1");
    EXPECT_EQ(prediction.settings.keptAs, "config-old.dat");
  }
}

// config.dat saved as config.dat.txt is renamed config.dat only where it is a small file of its
// own that reads as settings: not a folder, a pipe, a link, a file too large to be settings, nor
// bytes that name no input and output.
TEST(Prediction, RenamesOnlySettingsSavedAsText) {
  const std::string settings = "dictionary.euc out.euc 0 1";
  struct Case {
    const char* what;
    support::VirtualFolder folder;
    bool renamed;
  };
  std::vector<Case> cases;
  cases.push_back({"settings", {}, true});
  cases.back().folder.file("config.dat.txt", settings);
  cases.push_back({"a folder", {}, false});
  cases.back().folder.folder("config.dat.txt");
  cases.push_back({"a named pipe", {}, false});
  cases.back().folder.pipe("config.dat.txt");
  cases.push_back({"a link to settings", {}, false});
  cases.back().folder.file("elsewhere", settings).link("config.dat.txt", "elsewhere");
  cases.push_back({"a large file", {}, false});
  cases.back().folder.file("config.dat.txt", settings + std::string(2 << 20, ' '));
  cases.push_back({"bytes of no settings", {}, false});
  cases.back().folder.file("config.dat.txt", std::string("\x01\x02\xFF", 3));
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.folder.file("dictionary.euc", "a /x/\n");
    const Prediction prediction = predictRun(c.folder);
    const bool renamed = !prediction.fixPlan.empty() &&
                         prediction.fixPlan.front().kind == ActionKind::RenameSettings;
    EXPECT_EQ(renamed, c.renamed);
  }
}

}  // namespace
}  // namespace dictsift
