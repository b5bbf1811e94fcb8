#include "index/entry_index.h"

#include <utility>

namespace dictsift {

void insertEntry(EntryIndex& index, ByteString key, DictionaryEntry entry) {
  // A multimap inserts at the upper end of the range of equal keys; an end() hint keeps that
  // rule and makes the common case of input that is already sorted take constant time.
  index.emplace_hint(index.end(), std::move(key), std::move(entry));
}

}  // namespace dictsift
