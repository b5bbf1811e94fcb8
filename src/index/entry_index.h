#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "index/text_store.h"
#include "parse/dictionary_entry.h"

namespace dictsift {

// An entry together with the key that orders it, as views.
struct KeyedEntry {
  std::string_view key;
  DictionaryEntry entry;
};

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

// The entries of a run, each with the key that orders it. Each element refers to its line, whose
// bytes must live as long as the index: the index holds views of them, never a copy. A key or
// field that is no run of its line is copied once into the index's own store. Elements are kept
// in insertion order, in chunks: the first grows with its elements, and every later one is taken
// whole and never moves. Key order is made where it is walked (see Selection).
struct EntryIndex {
  std::vector<std::vector<StoredEntry>> chunks;
  std::vector<std::string_view> apartTexts;  // views of kept texts
  std::vector<KeyedEntry> apartEntries;      // elements whose line is 4 GiB or longer
  TextStore keptTexts;                       // the copies of texts that are no run of a line
  std::size_t size = 0;
};

// Adds an element. Walked in key order, it comes after every element with an equal key. The
// entry's line must outlive the index; the key and the other fields need not, when they are no
// run of the line. Throws std::length_error past 2^32 - 1 elements, far more than memory holds.
void insertEntry(EntryIndex& index, std::string_view key, const DictionaryEntry& entry);

// The element inserted as the position-th, counted from 0, its key, and its sourceLine alone.
KeyedEntry entryAt(const EntryIndex& index, std::size_t position);
std::string_view keyAt(const EntryIndex& index, std::size_t position);
std::string_view lineAt(const EntryIndex& index, std::size_t position);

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

// At step i of a walk through the selection in its order, asks the processor to start bringing
// in the elements and lines of the steps a little further on, so that they are at hand when the
// walk gets there. A hint only: nothing changes but the time the walk takes.
void prefetchAhead(const Selection& selection, std::size_t i);

// The i-th element of the selection, in its order, and its key; and its sourceLine alone.
KeyedEntry selectedAt(const Selection& selection, std::size_t i);
std::string_view selectedLineAt(const Selection& selection, std::size_t i);

}  // namespace dictsift
