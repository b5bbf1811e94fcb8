#include "check/analysis/prediction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/check_cases.h"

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

}  // namespace
}  // namespace dictsift
