/*
 * Holds the verdicts of a selection rule against the tags in the glosses, one line at a time.
 * tallyReach adds a line to the running counts of a RuleReach, while missCause answers for a
 * single line; both settle the cause through causeOf, so a counted miss and a listed one agree. A
 * rule without a tag gets no counts here, unless it looks for a gloss pattern beyond ASCII, whose
 * occurrences are counted instead.
 */
#include "check/analysis/reach.h"

#include "check/analysis/tags.h"
#include "check/text/text_code.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

// The pattern as the dictionary's EUC-JP holds it: as it is, or converted from UTF-8.
ByteString patternInEucJp(std::string_view pattern) {
  if (textKind(pattern) != TextKind::Utf8) return ByteString(pattern);
  return convertText(pattern, TextCode::Utf8, TextCode::EucJp).value_or(ByteString(pattern));
}

// Why the rule did not keep a line that carries its tag.
MissCause causeOf(const RuleVerdict& verdict, const DictionaryEntry& entry) {
  switch (verdict.reason) {
    case RuleReason::NoEnding:
      switch (noEndingCause(entry.sourceLine, entry.headword)) {
        case NoEndingCause::TooShort:
        case NoEndingCause::OneCharacter:
          return MissCause::TooShort;
        case NoEndingCause::Comment:
        case NoEndingCause::BeginsWithSpace:
        case NoEndingCause::NoReading:
          break;
      }
      return MissCause::KanaOnly;
    case RuleReason::NoVerbMarker:
      return MissCause::NoVerbMarker;
    default:
      return entry.headword.find(';') != std::string_view::npos || entry.headword.ends_with(')')
                 ? MissCause::SeveralForms
                 : MissCause::OtherEnding;
  }
}

}  // namespace

NoEndingCause noEndingCause(std::string_view line, std::string_view headword) {
  if (isCommentLine(line)) return NoEndingCause::Comment;
  if (headword.empty()) {
    std::size_t position = 0;
    return isSpaceChar(takeEucChar(line, position)) ? NoEndingCause::BeginsWithSpace
                                                    : NoEndingCause::NoReading;
  }
  // Two bytes alone do not make one character: "ab" also has size 2, but its first byte is no lead
  // byte, so it counts as TooShort.
  return headword.size() == 2 && isLeadByte(byteAt(headword, 0)) ? NoEndingCause::OneCharacter
                                                                 : NoEndingCause::TooShort;
}

bool hasWordTag(SelectionRule rule) {
  return rule == SelectionRule::SelectVerbs || rule == SelectionRule::SelectAdjectives;
}

bool carriesWordTag(SelectionRule rule, std::string_view gloss) {
  if (!hasWordTag(rule)) return false;
  return anyTagCode(gloss, rule == SelectionRule::SelectVerbs ? isVerbCode : isAdjectiveCode);
}

std::optional<MissCause> missCause(const LineSeen& seen) {
  if (seen.parsed == nullptr || seen.config == nullptr || seen.verdict.kept) return std::nullopt;
  const DictionaryEntry& entry = seen.parsed->entry;
  if (!carriesWordTag(seen.config->rule, entry.gloss)) return std::nullopt;
  return causeOf(seen.verdict, entry);
}

bool isPatternBeyondAscii(std::string_view pattern) {
  return !isAscii(pattern);
}

void tallyReach(RuleReach& reach, const LineSeen& seen) {
  if (seen.parsed == nullptr || seen.config == nullptr) return;
  const RunConfig& config = *seen.config;
  const DictionaryEntry& entry = seen.parsed->entry;
  if (hasWordTag(config.rule)) {
    const bool tagged = carriesWordTag(config.rule, entry.gloss);
    reach.tagged += tagged ? 1 : 0;
    if (seen.verdict.kept) {
      // A tagged line goes into taggedKept or into one slot of missedBy, so the slots add up to
      // what missedCount returns: 10 tagged and 7 kept leave 3.
      ++(tagged ? reach.taggedKept : reach.untaggedKept);
    } else if (tagged) {
      // The enum's value is the index, so the values of MissCause must run from 0 to kMissCauses -
      // 1.
      ++reach.missedBy[static_cast<std::size_t>(causeOf(seen.verdict, entry))];
    }
    return;
  }
  if (config.rule != SelectionRule::SelectGlossContains ||
      !isPatternBeyondAscii(config.glossPattern)) {
    return;
  }
  // Converted once and kept for the lines that follow, so a RuleReach must not be shared between
  // runs with different patterns.
  if (!reach.pattern) reach.pattern = patternInEucJp(config.glossPattern);
  const std::string_view pattern = *reach.pattern;
  if (entry.gloss.find(pattern) != std::string_view::npos) ++reach.patternInGloss;
  if (!seen.verdict.kept && (entry.headword.find(pattern) != std::string_view::npos ||
                             entry.reading.find(pattern) != std::string_view::npos)) {
    ++reach.patternElsewhere;
  }
}

}  // namespace dictsift
