#include "check/layout.h"

namespace dictsift {

bool hasBracketedReading(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == 0 || space == std::string_view::npos || line.substr(space + 1, 1) != "[") {
    return false;
  }
  return line.find(']', space + 2) != std::string_view::npos;
}

void tallyLayout(LayoutTally& tally, const DictionaryEntry& entry) {
  ++tally.lines;
  // A headword is only ever split off when 【 follows the first field.
  if (!entry.headword.empty()) ++tally.lenticular;
  if (hasBracketedReading(entry.sourceLine)) ++tally.bracketed;
}

bool looksPublished(const LayoutTally& tally) {
  return tally.bracketed > 0 && tally.bracketed * 10 >= tally.lines &&
         tally.lenticular * 10 <= tally.bracketed;
}

}  // namespace dictsift
