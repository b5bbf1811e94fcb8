/*
 * Picks out the dictionary lines that bear on one word and copies what is shown of them. The
 * visitor from gatherWhy tests lines as the plan reads them, whyLineOf copies a match, and
 * keptText limits the size of its fields.
 */
#include "check/analysis/why.h"

#include <functional>

#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"

namespace dictsift {

WhyLine whyLineOf(const LineSeen& seen) {
  const ParsedEntry& parsed = *seen.parsed;
  return {seen.number,
          seen.position,
          keptText(seen.line, {}),
          keptText(parsed.entry.headword, seen.line),
          keptText(parsed.entry.reading, seen.line),
          keptText(parsed.entry.gloss, seen.line),
          keptText(parsed.key, seen.line),
          seen.verdict.kept,
          seen.verdict.reason,
          noEndingCause(seen.line, parsed.entry.headword),
          isCommentLine(seen.line),
          ByteString(seen.verdict.ending),
          ByteString(seen.verdict.marker)};
}

WhyText keptText(std::string_view text, std::string_view line) {
  // Shortened after the last whole character unit that fits, so that no character is cut.
  std::size_t shown = text.size();
  if (shown > kWhyShownBytes) {
    shown = 0;
    // The text is longer than the limit here, so takeEucChar never starts at its end. With
    // character starts at 497, 499 and 501, shown stops at 499.
    for (std::size_t next = 0; next <= kWhyShownBytes;) {
      shown = next;
      takeEucChar(text, next);
    }
  }
  WhyText kept{ByteString(text.substr(0, shown)), text.size()};
  // A field may lie outside the line's buffer, and std::less_equal orders unrelated pointers where
  // a plain <= need not.
  const std::less_equal<const char*> notAfter;
  if (!text.empty() && notAfter(line.data(), text.data()) &&
      notAfter(text.data() + text.size(), line.data() + line.size())) {
    kept.offset = static_cast<std::uint64_t>(text.data() - line.data());
  }
  return kept;
}

LineVisitor gatherWhy(WhyAnswer& answer) {
  // Holds a reference, so answer must outlive the visitor.
  return [&answer](const LineSeen& seen) {
    if (seen.parsed == nullptr) return;
    const DictionaryEntry& entry = seen.parsed->entry;
    const std::string_view word = answer.word;
    if (entry.headword == word || entry.reading == word) {
      if (answer.lines.size() < kWhyLinesShown) {
        answer.lines.push_back(whyLineOf(seen));
      } else {
        // Exact matches past the limit are counted, not copied; surplus near lines are dropped
        // uncounted.
        ++answer.moreLines;
      }
    } else if (answer.nearLines.size() < kNearLinesShown &&
               (entry.headword.starts_with(word) || entry.reading.starts_with(word))) {
      answer.nearLines.push_back(whyLineOf(seen));
    }
  };
}

}  // namespace dictsift
