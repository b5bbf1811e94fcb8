#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/prediction.h"
#include "driver/run_config.h"
#include "driver/run_plan.h"
#include "parse/byte_string.h"

namespace dictsift {

// One line of the dictionary, as the plan split it and judged it.
struct WhyLine {
  std::uint64_t number = 0;    // counted from 1, blank lines included
  std::uint64_t position = 0;  // among the counted lines, from 0
  ByteString line;
  ByteString headword;
  ByteString reading;
  ByteString gloss;
  ByteString key;
  bool kept = false;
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

// Why the rule of the settings keeps the line or not, in words that begin with "kept" or
// "not kept", as the rule itself decides.
std::string verdictText(const WhyLine& line, const RunConfig& config);

// The answer for a person: each line with its number, its fields, its key and the verdict, and
// for a kept line its place in the output.
std::string whyText(const WhyAnswer& answer, const Prediction& prediction);

}  // namespace dictsift
