#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "driver/run_plan.h"
#include "index/selection_rules.h"
#include "parse/byte_string.h"

// What a rule that reads headwords' endings keeps, held against the part-of-speech tags that the
// dictionary's own glosses carry: a verb's "(v5k,vt)", an i-adjective's "(adj-i)".
namespace dictsift {

// Whether the rule has a tag to be held against: the rules for verbs and for i-adjectives.
bool hasWordTag(SelectionRule rule);

// Whether the gloss carries the rule's tag: a code of one of its tag groups (check/analysis/tags.h)
// that marks a verb, for the rule for verbs, or an i-adjective, for the rule for i-adjectives.
// False for a rule without a tag.
bool carriesWordTag(SelectionRule rule, std::string_view gloss);

// Why a rule that reads the headword's ending found none in a line.
enum class NoEndingCause {
  Comment,          // a comment line (its first byte is #) has no headword
  BeginsWithSpace,  // the line begins with space, so its headword is empty
  NoReading,        // the headword is empty: the line holds no reading in 【】
  TooShort,         // the headword has fewer bytes than an ending needs
  OneCharacter,     // the headword is a single character of two bytes
};
NoEndingCause noEndingCause(std::string_view line, std::string_view headword);

// Why the rule does not keep a line that carries its tag.
enum class MissCause {
  KanaOnly,      // the headword is empty: the word is written in kana alone, as the reading
  OtherEnding,   // the headword ends in no ending that the rule keeps
  NoVerbMarker,  // the rule for verbs finds no verb marker in the gloss
  TooShort,      // the headword has too few bytes to have an ending
  // the headword ends in no ending, for it lists several forms separated by ';' or ends in a
  // marker in round brackets such as "(P)", as the extended layout writes its headwords
  SeveralForms,
};
inline constexpr std::size_t kMissCauses = 5;

// The cause when the rule that the line was judged under carries a tag, the line carries it, and
// the rule does not keep the line; nothing otherwise, and for a blank line.
std::optional<MissCause> missCause(const LineSeen& seen);

// The counts for the rule, made as the dictionary is read: those of the tag for the rules for
// verbs and i-adjectives; for the rule for glosses with a pattern that is not ASCII, the lines
// not kept whose headword or reading holds the pattern.
struct RuleReach {
  std::uint64_t tagged = 0;                           // lines that carry the tag
  std::uint64_t taggedKept = 0;                       // of those, kept
  std::uint64_t untaggedKept = 0;                     // lines kept that do not carry it
  std::array<std::uint64_t, kMissCauses> missedBy{};  // tagged lines not kept, by MissCause
  std::uint64_t patternElsewhere = 0;
  std::uint64_t patternInGloss = 0;     // lines whose gloss holds the pattern in EUC-JP
  std::optional<ByteString> pattern{};  // in EUC-JP, once the first line is seen
};

inline std::uint64_t missedCount(const RuleReach& reach) {
  return reach.tagged - reach.taggedKept;
}

// Whether the pattern of the rule for glosses is not ASCII: a Japanese word, which English glosses
// never hold.
bool isPatternBeyondAscii(std::string_view pattern);

// Counts one more line.
void tallyReach(RuleReach& reach, const LineSeen& seen);

}  // namespace dictsift
