#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "check/analysis/reach.h"
#include "driver/run_plan.h"
#include "index/selection_rules.h"
#include "parse/byte_string.h"

namespace dictsift {

// The most bytes of a line or a field that --why keeps and shows: a longer one is shortened to
// its first bytes, so that the answer and the memory it takes stay small whatever the lines hold.
inline constexpr std::size_t kWhyShownBytes = 500;

// A line, or a field of it, as --why keeps it: its character units that fit in kWhyShownBytes
// bytes, its length, and where in the line it begins when it is a run of the line's own bytes.
struct WhyText {
  ByteString shown;
  std::uint64_t length = 0;
  std::optional<std::uint64_t> offset{};
};

// One line of the dictionary, as the plan split it and the rule judged it.
struct WhyLine {
  std::uint64_t number = 0;    // counted from 1, blank lines included
  std::uint64_t position = 0;  // among the counted lines, from 0
  WhyText line;
  WhyText headword;
  WhyText reading;
  WhyText gloss;
  WhyText key;
  bool kept = false;
  RuleReason reason = RuleReason::KeepsEverything;    // the rule's own reason
  NoEndingCause noEnding = NoEndingCause::NoReading;  // for the reason NoEnding: why
  bool comment = false;                               // a comment line
  ByteString ending;                                  // the headword's ending, where it looked
  ByteString marker;                                  // the verb marker found in the gloss
};

// A text of a line as --why keeps it.
WhyText keptText(std::string_view text, std::string_view line);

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

// A line as --why keeps it, from the line as the plan handles it.
WhyLine whyLineOf(const LineSeen& seen);

// A visitor that gathers the lines of answer.word into answer as the plan reads them.
LineVisitor gatherWhy(WhyAnswer& answer);

}  // namespace dictsift
