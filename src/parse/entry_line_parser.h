#pragma once

#include <cstdint>
#include <string_view>

#include "parse/byte_string.h"
#include "parse/dictionary_entry.h"

namespace dictsift {

// An entry together with the key that orders it.
struct KeyedEntry {
  ByteString key;
  DictionaryEntry entry;
};

// Splits one dictionary line (without its line end, holding no 0x00) into headword, reading
// and gloss, and picks the key: a copy of the headword for keyField 0, the reading for 1, the
// gloss for 2, the empty string for any other value and for a comment line (first byte '#').
// Never fails: every line, however malformed, yields one entry. The strings of the result are
// allocated by allocator.
KeyedEntry parseEntryLine(std::string_view line, std::int32_t keyField,
                          const ByteAllocator& allocator = {});

}  // namespace dictsift
