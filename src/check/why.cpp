/*
 * Picks out, as each line of the dictionary passes, those that match one word, copying a bounded
 * number of them and only counting the further exact matches.
 */
#include "check/why.h"

namespace dictsift {
namespace {

WhyLine whyLineOf(const LineSeen& seen) {
  return {seen.number,
          seen.position,
          ByteString(seen.line),
          seen.verdict.kept,
          seen.verdict.reason,
          ByteString(seen.verdict.ending),
          ByteString(seen.verdict.marker)};
}

}  // namespace

LineVisitor gatherWhy(WhyAnswer& answer) {
  // The visitor keeps a reference, so answer must outlive it, and answer.word must be set before
  // the first line comes.
  return [&answer](const LineSeen& seen) {
    if (seen.parsed == nullptr) return;
    const DictionaryEntry& entry = seen.parsed->entry;
    const std::string_view word = answer.word;
    if (entry.headword == word || entry.reading == word) {
      if (answer.lines.size() < kWhyLinesShown) {
        answer.lines.push_back(whyLineOf(seen));
      } else {
        ++answer.moreLines;
      }
    } else if (answer.nearLines.size() < kNearLinesShown &&
               (entry.headword.starts_with(word) || entry.reading.starts_with(word))) {
      answer.nearLines.push_back(whyLineOf(seen));
    }
  };
}

}  // namespace dictsift
