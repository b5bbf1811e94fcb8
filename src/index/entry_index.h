#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "parse/dictionary_entry.h"
#include "parse/entry_line_parser.h"

namespace dictsift {

// One text of an element, in 8 bytes: `length` bytes at `offset` in the element's line; or, when
// `offset` is kTextApart, the text apartTexts[length] of the index.
struct StoredText {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

// One element, in 40 bytes: where its line is, which of its texts is its key, and where its
// fields lie in its line. A line of 4 GiB or more is kept whole in apartEntries[keyCode], with
// lineLength kTextApart.
struct StoredEntry {
  const char* line = nullptr;
  std::uint32_t lineLength = 0;
  std::uint32_t keyCode = 0;  // 0 empty, 1 headword, 2 reading, 3 gloss, 4 + k apartTexts[k]
  StoredText headword;
  StoredText reading;
  StoredText gloss;
};

// The entries of a run, each with the key that orders it. Every key, entry and field is a view
// of bytes that live as long as the index: the index holds the views, never a copy of the bytes.
// Elements are kept in insertion order, in chunks: the first grows with its elements, and every
// later one is taken whole and never moves. Key order is made where it is walked (see Selection).
struct EntryIndex {
  std::vector<std::vector<StoredEntry>> chunks;
  std::vector<std::string_view> apartTexts;  // texts that are not a run of their line
  std::vector<KeyedEntry> apartEntries;      // elements whose line is 4 GiB or longer
  std::size_t size = 0;
};

// Adds an element. Walked in key order, it comes after every element with an equal key.
// Throws std::length_error past 2^32 - 1 elements, far more than memory holds.
void insertEntry(EntryIndex& index, std::string_view key, const DictionaryEntry& entry);

// The element inserted as the position-th, counted from 0, and its key.
KeyedEntry entryAt(const EntryIndex& index, std::size_t position);
std::string_view keyAt(const EntryIndex& index, std::size_t position);

// Replaces the elements of target with those of source, in the same order; the two are
// independent afterwards. Copying an index onto itself changes nothing.
void copyIndex(const EntryIndex& source, EntryIndex& target);

// A reference to one element of an index, in 12 bytes: its position, and the first 8 bytes of its
// key as a big-endian number, zero-padded, which orders most pairs of keys without reading them.
struct OrderedRef {
  std::uint32_t prefixHigh = 0;
  std::uint32_t prefixLow = 0;
  std::uint32_t position = 0;
};

// Elements of one index in key order (keyOrder: bytes compared as unsigned values, the first
// difference deciding, a key that is the start of a longer one first), equal keys in insertion
// order. It refers to the index's entries and copies none of them.
struct Selection {
  const EntryIndex* index = nullptr;
  std::vector<OrderedRef> refs;
};

// Starts an empty selection of index's elements, with room for `expected` of them.
void startSelection(Selection& selection, const EntryIndex& index, std::size_t expected);

// Adds the element at position; the order is made by putInKeyOrder.
void addToSelection(Selection& selection, std::size_t position);

// Sorts the selection into key order, equal keys in insertion order.
void putInKeyOrder(Selection& selection);

// Every element of the index, in key order: the index as it is walked.
Selection wholeIndex(const EntryIndex& index);

// The i-th element of the selection, in its order, and its key.
KeyedEntry selectedAt(const Selection& selection, std::size_t i);

}  // namespace dictsift
