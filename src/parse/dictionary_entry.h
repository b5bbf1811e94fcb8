#pragma once

#include "parse/byte_string.h"

namespace dictsift {

// One dictionary line and the fields split from it. A line without a reading in lenticular
// brackets has an empty headword and its first field in `reading`; a comment line fills
// `sourceLine` alone.
struct DictionaryEntry {
  ByteString sourceLine;
  ByteString headword;
  ByteString reading;
  ByteString gloss;

  friend bool operator==(const DictionaryEntry&, const DictionaryEntry&) = default;
};

// A copy of entry whose strings are allocated by allocator.
inline DictionaryEntry copyEntry(const DictionaryEntry& entry, const ByteAllocator& allocator) {
  return {ByteString(entry.sourceLine, allocator), ByteString(entry.headword, allocator),
          ByteString(entry.reading, allocator), ByteString(entry.gloss, allocator)};
}

}  // namespace dictsift
