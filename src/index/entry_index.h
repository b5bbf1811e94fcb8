#pragma once

#include <map>
#include <string_view>

#include "parse/byte_string.h"
#include "parse/dictionary_entry.h"

namespace dictsift {

// keyOrder: bytes compared as unsigned values, the first difference deciding; a key that is
// the start of a longer one comes first. No locale, no case folding, no decoding.
// std::string_view compares through char_traits<char>, which orders bytes exactly this way.
struct KeyOrder {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return a < b; }
};

// The entries of a run in key order. It admits equal keys, and a new element goes after every
// element with an equal key, so equal keys keep their insertion order. Each element owns its key
// and entry, allocated by the index's allocator when they are inserted with insertEntry or
// copyIndex.
using EntryIndex = std::pmr::multimap<ByteString, DictionaryEntry, KeyOrder>;

// The entries that the selection rule keeps, in the same order as the index they came from.
using Selection = EntryIndex;

// Adds one element after every element with an equal key. Key and entry are moved in when they
// were allocated by the index's allocator, and copied into it otherwise.
void insertEntry(EntryIndex& index, ByteString key, DictionaryEntry entry);

// Adds a copy of key and entry, allocated by the index's allocator, after every element with an
// equal key.
void insertCopy(EntryIndex& index, const ByteString& key, const DictionaryEntry& entry);

// Replaces the elements of target with copies of those of source, in the same order, allocated
// by target's allocator. Copying an index onto itself changes nothing.
void copyIndex(const EntryIndex& source, EntryIndex& target);

}  // namespace dictsift
