/*
 * Decides whether a dictionary entry is kept, from the last two bytes of its headword and from
 * byte searches in its gloss. judgeEntry gives the full verdict on a parsed entry. mayKeep runs
 * ahead of the parse and, for the ending rules, passes judgeEntry an entry with an empty gloss, so
 * both apply one ending test. No state lasts between calls; a verdict's ending views the
 * headword's bytes and must not outlive them.
 */
#include "index/selection_rules.h"

#include <algorithm>
#include <array>

#include "parse/entry_line_parser.h"

namespace dictsift {
namespace {

using namespace std::string_view_literals;

// Hiragana ru, su, ku, gu, mu, nu, bu, tsu, u: the endings of a verb's dictionary form.
constexpr std::array<std::string_view, 9> kVerbEndings{
    "\xA4\xEB"sv, "\xA4\xB9"sv, "\xA4\xAF"sv, "\xA4\xB0"sv, "\xA4\xE0"sv,
    "\xA4\xCC"sv, "\xA4\xD6"sv, "\xA4\xC4"sv, "\xA4\xA6"sv,
};
constexpr std::string_view kAdjectiveEnding = "\xA4\xA4"sv;
constexpr std::array<std::string_view, 3> kVerbGlossMarkers{"(vi)"sv, "(vt)"sv, "to "sv};

// The last two bytes of a headword of at least 4 bytes; empty for a shorter one (a single
// character), which has no ending.
std::string_view endingOf(std::string_view headword) {
  // Also keeps size() - 2 below from wrapping round on a headword of 0 or 1 bytes.
  if (headword.size() < kEndingHeadwordBytes) return {};
  return headword.substr(headword.size() - 2);
}

RuleVerdict judgeVerb(const DictionaryEntry& entry) {
  const std::string_view ending = endingOf(entry.headword);
  if (ending.empty()) return {false, RuleReason::NoEnding};
  if (std::find(kVerbEndings.begin(), kVerbEndings.end(), ending) == kVerbEndings.end()) {
    return {false, RuleReason::NotVerbEnding, ending};
  }
  // The first marker in table order is reported, not the first in the gloss: "to eat (vt)" gives
  // "(vt)". The search ignores word boundaries, so "into a" matches "to ".
  for (const std::string_view marker : kVerbGlossMarkers) {
    if (entry.gloss.find(marker) != std::string_view::npos) {
      return {true, RuleReason::VerbEndingAndMarker, ending, marker};
    }
  }
  return {false, RuleReason::NoVerbMarker, ending};
}

RuleVerdict judgeAdjective(const DictionaryEntry& entry) {
  const std::string_view ending = endingOf(entry.headword);
  if (ending.empty()) return {false, RuleReason::NoEnding};
  if (ending == kAdjectiveEnding) return {true, RuleReason::AdjectiveEnding, ending};
  return {false, RuleReason::NotAdjectiveEnding, ending};
}

}  // namespace

RuleVerdict judgeEntry(SelectionRule rule, std::string_view glossPattern,
                       const DictionaryEntry& entry) {
  switch (rule) {
    case SelectionRule::SelectVerbs:
      return judgeVerb(entry);
    case SelectionRule::SelectAdjectives:
      return judgeAdjective(entry);
    case SelectionRule::SelectGlossContains:
      if (entry.gloss.find(glossPattern) != std::string_view::npos) {
        return {true, RuleReason::GlossHoldsPattern};
      }
      return {false, RuleReason::GlossLacksPattern};
    case SelectionRule::SelectAll:
      break;
  }
  return {true, RuleReason::KeepsEverything};
}

bool mayKeep(SelectionRule rule, std::string_view glossPattern, std::string_view line,
             ByteString& built) {
  switch (rule) {
    case SelectionRule::SelectAll:
      return true;
    case SelectionRule::SelectVerbs:
    case SelectionRule::SelectAdjectives: {
      // The ending is judged before the gloss is looked at.
      const DictionaryEntry headwordOnly{line, parseHeadword(line, built), {}, {}};
      const RuleVerdict verdict = judgeEntry(rule, glossPattern, headwordOnly);
      // With no gloss to search, a verb ending always comes back as NoVerbMarker: the ending
      // passed and only the full parse can settle the rest. For adjectives the ending alone
      // decides, so kept is already final.
      return verdict.kept || verdict.reason == RuleReason::NoVerbMarker;
    }
    case SelectionRule::SelectGlossContains:
      break;
  }
  // A pattern missing from the line rules the entry out only while its fields are unbroken runs of
  // the line. With a bracket dropped between a and b, the gloss holds "ab" though the line does
  // not.
  return line.find(glossPattern) != std::string_view::npos || !fieldsAreRunsOf(line);
}

std::span<const std::string_view> verbEndings() {
  return kVerbEndings;
}

std::span<const std::string_view> verbGlossMarkers() {
  return kVerbGlossMarkers;
}

std::string_view adjectiveEnding() {
  return kAdjectiveEnding;
}

}  // namespace dictsift
