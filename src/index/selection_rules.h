#pragma once

#include <cstdint>
#include <string_view>

#include "index/entry_index.h"
#include "parse/dictionary_entry.h"

namespace dictsift {

enum class SelectionRule { SelectAll, SelectVerbs, SelectAdjectives, SelectGlossContains };

// 1 picks the verbs, 2 the i-adjectives, 100 the glosses holding a text; every other value,
// negative ones included, keeps every entry.
SelectionRule ruleForMode(std::int32_t selectMode);

// A verb: a headword of at least 4 bytes whose last two bytes are one of the nine hiragana verb
// endings, and a gloss holding "(vi)", "(vt)" or "to " (case-sensitive, anywhere).
bool isVerbEntry(const DictionaryEntry& entry);

// An i-adjective: a headword of at least 4 bytes whose last two bytes are hiragana i (A4 A4).
bool isAdjectiveEntry(const DictionaryEntry& entry);

// Whether the gloss holds glossPattern byte for byte; an empty pattern is found in every gloss.
bool glossContains(const DictionaryEntry& entry, std::string_view glossPattern);

// Empties `selection`, then fills it with the entries of `index` that pass the rule that
// selectMode names, in index order. glossPattern is used only by SelectGlossContains.
void selectEntries(const EntryIndex& index, std::int32_t selectMode, std::string_view glossPattern,
                   Selection& selection);

}  // namespace dictsift
