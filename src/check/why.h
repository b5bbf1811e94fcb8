#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "driver/run_plan.h"
#include "index/selection_rules.h"
#include "parse/byte_string.h"

namespace dictsift {

// One line of the dictionary, as the rule judged it; its fields are the parser's, taken again
// from the line when they are shown, so that the line is held once.
struct WhyLine {
  std::uint64_t number = 0;    // counted from 1, blank lines included
  std::uint64_t position = 0;  // among the counted lines, from 0
  ByteString line;
  bool kept = false;
  RuleReason reason = RuleReason::KeepsEverything;  // the rule's own reason
  ByteString ending;                                // the headword's ending, where it looked
  ByteString marker;                                // the verb marker found in the gloss
};

inline constexpr std::size_t kWhyLinesShown = 20;
inline constexpr std::size_t kNearLinesShown = 5;

// The lines of one word: those whose headword or reading is the word, the first kWhyLinesShown of
// them, and the first few whose headword or reading begins with it.
struct WhyAnswer {
  ByteString word;  // in EUC-JP
  std::vector<WhyLine> lines;
  std::uint64_t moreLines = 0;
  std::vector<WhyLine> nearLines;
};

// A visitor that gathers the lines of answer.word into answer as the plan reads them.
LineVisitor gatherWhy(WhyAnswer& answer);

}  // namespace dictsift
