#pragma once

#include <cstdint>
#include <vector>

#include "check/analysis/encoding.h"
#include "check/analysis/prediction.h"
#include "check/analysis/reach.h"
#include "check/analysis/why.h"
#include "check/words/said.h"

// What the check says of a prediction, decided from its facts: each row chosen here, never by the
// words that render it.
namespace dictsift {

// Says each finding, and its mend or why --fix cannot mend it; the notes too.
void sayFindings(Prediction& prediction);

// What becomes of a file of the run: "read, 40 lines checked", "created, then 16 lines written".
Said fateOf(const Prediction& prediction, FileRole role);

// Why the run cannot go on at a file: "No such file or directory", "config.dat names no
// dictionary"; after the file's path where withPath holds.
Said reasonOf(const Prediction& prediction, FileRole role, bool withPath);

// How dictsift would end, and why; then, where the run stops before report.euc, that it is not
// touched.
std::vector<Said> outcomeOf(const Prediction& prediction);

// The lines of the settings as read, each with what it means.
std::vector<Said> settingsShownOf(const RunConfig& config);

// What a rule keeps against the dictionary's tags, a line each, for the rules for verbs and
// i-adjectives (their counts, then each cause of a miss), or a sentence for the rule for glosses
// with a pattern that is not ASCII; nothing for any other rule. `missedCommand` where there are
// lines missed that --missed lists.
struct ReachSaid {
  std::vector<Said> head;   // wrapped as a sentence
  std::vector<Said> lines;  // each on a line of its own
  bool missedCommand = false;
};
ReachSaid reachOf(const Prediction& prediction);

// Whether the answer leaves out the reach: a dictionary whose encoding or layout is to be mended
// first reads otherwise once it is.
bool readsOtherwise(const Prediction& prediction);

// What is said before the lines of --missed, of them all or of those marked common alone.
Said missedHeadOf(const RunConfig& config, bool common = false);

// One line that the rule misses: its number, its cause in a few words, and the line.
Said missedLineOf(const LineSeen& seen, MissCause cause);

// The lines of one word for --why: each line and what is said of its fields, its key and the
// rule's verdict, and for a kept line its place in the output.
struct WhyLineSaid {
  Said line;
  Said fields;
  Said key;
  Said verdict;
};
struct WhySaid {
  Said head;
  std::vector<Said> nearHead;  // where no line is the word's: what is said of those near it
  std::vector<Said> nearLines;
  std::vector<WhyLineSaid> lines;
  Said more;  // "and 3 more lines."
};
WhySaid whyOf(const WhyAnswer& answer, const Prediction& prediction);

// The titles of the findings that change how every line reads, said after --why and --missed.
std::vector<Said> readsOtherwiseOf(const Prediction& prediction);

// The lines that a conversion into EUC-JP stops at, the first few with what stops each.
std::vector<Said> stopLinesOf(std::uint64_t count, const std::vector<StopLine>& first);

// How to read the list the run writes, where it writes one to a file: a row whose words are on
// Windows alone, where no shell pages a file; dictsift-check --show follows it.
Said readingOf(const Prediction& prediction);

// A rule in a sentence: "rule 1 (verbs)".
Said ruleInWordsOf(const RunConfig& config);

// A row that names files of the folder, its fact `names` the list of them: "a, b and c".
Said namingFiles(Row row, const std::vector<std::string>& names);

}  // namespace dictsift
