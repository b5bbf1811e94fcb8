#pragma once

#include <cstdint>
#include <string_view>

#include "parse/dictionary_entry.h"
#include "parse/text_store.h"

namespace dictsift {

// An entry together with the key that orders it.
struct KeyedEntry {
  std::string_view key;
  DictionaryEntry entry;
};

// Splits one dictionary line (without its line end) into headword, reading and gloss, and picks
// the key: the headword for keyField 0, the reading for 1, the gloss for 2, the empty text for
// any other value and for a comment line (first byte '#'). Never fails: every line, however
// malformed, yields one entry. A field that is one run of the line's bytes is a view of the line;
// one with a corner bracket dropped inside it is built once and kept in `store`. The result is
// valid as long as both the line and the store.
KeyedEntry parseEntryLine(std::string_view line, std::int32_t keyField, TextStore& store);

}  // namespace dictsift
