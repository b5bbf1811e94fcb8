#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "parse/byte_string.h"
#include "parse/dictionary_entry.h"

namespace dictsift {

enum class SelectionRule { SelectAll, SelectVerbs, SelectAdjectives, SelectGlossContains };

// Why a rule keeps an entry or not: the test that decided.
enum class RuleReason {
  KeepsEverything,      // SelectAll keeps every entry
  NoEnding,             // the headword has fewer than 4 bytes (none at all included): no ending
  NotVerbEnding,        // the ending is none of the nine verb endings
  NoVerbMarker,         // a verb ending, but the gloss holds none of the verb markers
  VerbEndingAndMarker,  // a verb ending, and the gloss holds a verb marker: kept
  AdjectiveEnding,      // the ending is hiragana i: kept
  NotAdjectiveEnding,   // the ending is not hiragana i
  GlossHoldsPattern,    // the gloss holds the pattern (an empty one is in every gloss): kept
  GlossLacksPattern,    // the gloss does not hold the pattern
};

// A rule's verdict on one entry, with what it found on the way: the headword's ending where the
// rule looked at it, and the verb marker that the gloss holds.
struct RuleVerdict {
  bool kept = false;
  RuleReason reason = RuleReason::KeepsEverything;
  std::string_view ending{};
  std::string_view marker{};
};

// Judges an entry by the rule:
//  - SelectAll keeps every entry;
//  - SelectVerbs keeps a headword of at least 4 bytes whose last two bytes (taken without regard
//    to character boundaries) are one of the nine hiragana verb endings, and whose gloss holds
//    "(vi)", "(vt)" or "to " (case-sensitive, anywhere), looked for in that order;
//  - SelectAdjectives keeps a headword of at least 4 bytes whose last two bytes are hiragana i;
//  - SelectGlossContains keeps a gloss that holds glossPattern byte for byte; an empty pattern
//    is found in every gloss.
// glossPattern is used by SelectGlossContains alone.
RuleVerdict judgeEntry(SelectionRule rule, std::string_view glossPattern,
                       const DictionaryEntry& entry);

// Whether the rule may keep the entry that parseEntryLine gives for line, told without parsing
// the whole line: false only where judgeEntry would not keep that entry, so that most lines of a
// rule that keeps few need no parse. The rules that look at the headword's ending judge the
// headword alone; a pattern that the gloss holds is in the line, unless a corner bracket was
// dropped from the gloss. `built` as for parseEntryLine.
bool mayKeep(SelectionRule rule, std::string_view glossPattern, std::string_view line,
             ByteString& built);

// The nine hiragana endings of a verb's dictionary form: ru, su, ku, gu, mu, nu, bu, tsu, u.
std::span<const std::string_view> verbEndings();

// The markers that a verb's gloss holds one of: "(vi)", "(vt)" and "to ".
std::span<const std::string_view> verbGlossMarkers();

// The ending of an i-adjective: hiragana i, A4 A4.
std::string_view adjectiveEnding();

// The fewest bytes a headword has for the rules to read its ending: two two-byte characters.
inline constexpr std::size_t kEndingHeadwordBytes = 4;

}  // namespace dictsift
