/*
 * Finds a reading that stands in brackets right after a line's first field, rewrites its brackets,
 * and counts how many lines use which kind. One search serves both the count and the rewriting, so
 * a line counted as bracketed is one that the rewriting changes. The tallies then decide whether a
 * dictionary has the published layout.
 */
#include "check/analysis/layout.h"

namespace dictsift {

namespace {

// "FIRST <open>READING<close>REST".
std::optional<BracketedReading> readingIn(std::string_view line, std::string_view open,
                                          std::string_view close) {
  const std::size_t space = line.find(' ');
  if (space == 0 || space == std::string_view::npos ||
      line.substr(space + 1, open.size()) != open) {
    return std::nullopt;
  }
  const std::size_t end = line.find(close, space + 1 + open.size());
  if (end == std::string_view::npos) return std::nullopt;
  // For "ab [cd]e", open is 3 and close is 6.
  return BracketedReading{space + 1, end};
}

}  // namespace

std::optional<BracketedReading> bracketedReading(std::string_view line) {
  return readingIn(line, "[", "]");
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

void tallyLayoutOfUtf8(LayoutTally& tally, std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.find_first_not_of(" \t") == std::string_view::npos) return;
  ++tally.lines;
  if (readingIn(line, "\xE3\x80\x90", "\xE3\x80\x91")) ++tally.lenticular;
  if (bracketedReading(line)) ++tally.bracketed;
}

// Of 100 lines, 10 bracketed and 1 lenticular pass, but 10 and 2 do not. The test against 0 keeps
// out an empty tally, which both products would let through.
bool looksPublished(const LayoutTally& tally) {
  return tally.bracketed > 0 && tally.bracketed * 10 >= tally.lines &&
         tally.lenticular * 10 <= tally.bracketed;
}

}  // namespace dictsift
