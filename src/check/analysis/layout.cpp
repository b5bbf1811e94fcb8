#include "check/analysis/layout.h"

namespace dictsift {

std::optional<BracketedReading> bracketedReading(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == 0 || space == std::string_view::npos || line.substr(space + 1, 1) != "[") {
    return std::nullopt;
  }
  const std::size_t close = line.find(']', space + 2);
  if (close == std::string_view::npos) return std::nullopt;
  return BracketedReading{space + 1, close};
}

void appendWithLenticularReading(std::string_view line, std::string_view left,
                                 std::string_view right, ByteString& out) {
  const std::optional<BracketedReading> reading = bracketedReading(line);
  if (!reading) {
    out.append(line);
    return;
  }
  out.append(line.substr(0, reading->open))
      .append(left)
      .append(line.substr(reading->open + 1, reading->close - reading->open - 1))
      .append(right)
      .append(line.substr(reading->close + 1));
}

void tallyLayout(LayoutTally& tally, const DictionaryEntry& entry) {
  ++tally.lines;
  // A headword is only ever split off when 【 follows the first field.
  if (!entry.headword.empty()) ++tally.lenticular;
  if (bracketedReading(entry.sourceLine)) ++tally.bracketed;
}

bool looksPublished(const LayoutTally& tally) {
  return tally.bracketed > 0 && tally.bracketed * 10 >= tally.lines &&
         tally.lenticular * 10 <= tally.bracketed;
}

}  // namespace dictsift
