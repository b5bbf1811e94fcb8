#include "index/entry_index.h"

#include <utility>

namespace dictsift {
namespace {

bool allocatedBy(const DictionaryEntry& entry, const ByteAllocator& allocator) {
  return entry.sourceLine.get_allocator() == allocator &&
         entry.headword.get_allocator() == allocator &&
         entry.reading.get_allocator() == allocator && entry.gloss.get_allocator() == allocator;
}

}  // namespace

// A multimap inserts at the upper end of the range of equal keys; an end() hint keeps that rule
// and makes elements that arrive in key order cost constant time each.

void insertEntry(EntryIndex& index, ByteString key, DictionaryEntry entry) {
  if (!allocatedBy(entry, index.get_allocator())) {
    insertCopy(index, key, entry);
    return;
  }
  index.emplace_hint(index.end(), std::move(key), std::move(entry));
}

void insertCopy(EntryIndex& index, const ByteString& key, const DictionaryEntry& entry) {
  index.emplace_hint(index.end(), key, copyEntry(entry, index.get_allocator()));
}

void copyIndex(const EntryIndex& source, EntryIndex& target) {
  if (&source == &target) return;
  target.clear();
  for (const auto& [key, entry] : source) insertCopy(target, key, entry);
}

}  // namespace dictsift
