#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "parse/byte_string.h"
#include "parse/dictionary_entry.h"

namespace dictsift {

// Where a line writes its reading as the published dictionaries do, "FIRST [READING]REST": the
// first field (every byte up to the first space, at least one), one space, then the reading in
// [ ]: where the '[' and the ']' that closes it stand. Nothing for a line of another shape, one
// that begins with a space included. The one test of the published layout: the check counts by
// it, and the converted copy puts in lenticular brackets what it finds.
struct BracketedReading {
  std::size_t open = 0;
  std::size_t close = 0;
};
std::optional<BracketedReading> bracketedReading(std::string_view line);

// The line with its reading in [ ] put in the lenticular brackets given, in the line's encoding;
// a line of another shape as it is.
void appendWithLenticularReading(std::string_view line, std::string_view left,
                                 std::string_view right, ByteString& out);

// How the counted lines of a dictionary write their readings.
struct LayoutTally {
  std::uint64_t lines = 0;       // the lines counted, comment lines included
  std::uint64_t lenticular = 0;  // a reading in 【】 after the first field
  std::uint64_t bracketed = 0;   // a reading as [READING] after the first field and one space
};

// Counts one more line that is not blank, as the parser split it.
void tallyLayout(LayoutTally& tally, const DictionaryEntry& entry);

// Counts one more line of text that is no EUC-JP, which no parser splits (UTF-8, UTF-16 read as
// UTF-8): a reading in 【】 where those brackets, in UTF-8, stand where [ ] would. A blank line
// is not counted.
void tallyLayoutOfUtf8(LayoutTally& tally, std::string_view line);

// A dictionary as it is published: a tenth of its lines or more write their readings in [ ],
// and hardly any in 【】.
bool looksPublished(const LayoutTally& tally);

}  // namespace dictsift
