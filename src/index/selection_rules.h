#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "parse/dictionary_entry.h"

namespace dictsift {

enum class SelectionRule { SelectAll, SelectVerbs, SelectAdjectives, SelectGlossContains };

// The values of selectMode that name a rule; every other value keeps every entry.
inline constexpr std::int32_t kSelectVerbsMode = 1;
inline constexpr std::int32_t kSelectAdjectivesMode = 2;
inline constexpr std::int32_t kSelectGlossContainsMode = 100;

// The rule that selectMode names; SelectAll for every value that names none, negative included.
SelectionRule ruleForMode(std::int32_t selectMode);

// The last two bytes of a headword of at least 4 bytes, taken without regard to character
// boundaries; empty for a shorter headword (a single character), which has no ending.
std::string_view headwordEnding(const DictionaryEntry& entry);

// The nine hiragana endings of a verb's dictionary form: ru, su, ku, gu, mu, nu, bu, tsu, u.
std::span<const std::string_view> verbEndings();

// Whether an ending is one of the nine hiragana endings of a verb's dictionary form.
bool isVerbEnding(std::string_view ending);

// The first of "(vi)", "(vt)" and "to " that the gloss holds; empty when it holds none.
std::string_view verbGlossMarker(const DictionaryEntry& entry);

// A verb: a headword of at least 4 bytes whose last two bytes are one of the nine hiragana verb
// endings, and a gloss holding "(vi)", "(vt)" or "to " (case-sensitive, anywhere).
bool isVerbEntry(const DictionaryEntry& entry);

// An i-adjective: a headword of at least 4 bytes whose last two bytes are hiragana i (A4 A4).
bool isAdjectiveEntry(const DictionaryEntry& entry);

// Whether the gloss holds glossPattern byte for byte; an empty pattern is found in every gloss.
bool glossContains(const DictionaryEntry& entry, std::string_view glossPattern);

// Whether the rule keeps the entry; glossPattern is used by SelectGlossContains alone.
bool passesRule(SelectionRule rule, std::string_view glossPattern, const DictionaryEntry& entry);

}  // namespace dictsift
