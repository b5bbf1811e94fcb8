#pragma once

#include <cstdint>
#include <string_view>

#include "parse/dictionary_entry.h"

namespace dictsift {

// How the counted lines of a dictionary write their readings.
struct LayoutTally {
  std::uint64_t lines = 0;       // the lines counted, comment lines included
  std::uint64_t lenticular = 0;  // a reading in 【】 after the first field
  std::uint64_t bracketed = 0;   // a reading as [READING] after the first field and one space
};

// Counts one more line that is not blank, as the parser split it.
void tallyLayout(LayoutTally& tally, const DictionaryEntry& entry);

// Whether the line writes its reading as the published dictionaries do: the first field, one
// space, then [READING].
bool hasBracketedReading(std::string_view line);

// A dictionary as it is published: a tenth of its lines or more write their readings in [ ],
// and hardly any in 【】.
bool looksPublished(const LayoutTally& tally);

}  // namespace dictsift
