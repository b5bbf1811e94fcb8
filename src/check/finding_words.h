#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check/mistakes.h"
#include "check/prediction.h"
#include "check/terminal_text.h"

namespace dictsift {

// What the check says of one finding, for the case at hand.
struct FindingWords {
  std::string text;
};

// The words for a finding of the prediction; the table of mistakes adds its advice.
FindingWords wordsOf(const Finding& finding, const Prediction& prediction, const Display& display);

// A finding as the check prints it, wrapped under "  - ": its text, the table's advice where
// --fix does not mend it, and what --fix writes to mend it or why it cannot.
std::string findingText(const Finding& finding, const Prediction& prediction,
                        const Display& display);

// The lines that a conversion into EUC-JP stops at, the first few with what stops each: "line 3
// holds 😀 (U+1F600), which EUC-JP cannot hold; line 9 is not UTF-8 text (bytes ff); and more".
std::string stopLinesList(std::uint64_t count, const std::vector<StopLine>& first,
                          const Display& display);

// Why the run cannot go on at a file, after the file's path when withPath holds: "missing.euc:
// No such file or directory", "config.dat names no dictionary".
std::string reasonText(const Prediction& prediction, FileRole role, bool withPath,
                       const Display& display);

// Where memory ran out: "while reading the dictionary".
std::string memoryStage(const Prediction& prediction);

}  // namespace dictsift
