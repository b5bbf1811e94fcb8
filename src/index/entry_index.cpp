#include "index/entry_index.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "io/prefault.h"
#include "parse/byte_string.h"

namespace dictsift {
namespace {

constexpr std::uint32_t kTextApart = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kChunkEntries = std::size_t{1} << 14;  // 640 KiB of elements
constexpr std::uint32_t kKeyEmpty = 0;
constexpr std::uint32_t kKeyHeadword = 1;
constexpr std::uint32_t kKeyReading = 2;
constexpr std::uint32_t kKeyGloss = 3;
constexpr std::uint32_t kKeyApart = 4;

bool sameView(std::string_view a, std::string_view b) {
  return a.data() == b.data() && a.size() == b.size();
}

// Where text lies: within the line when it is a run of it that 32 bits can place, apart otherwise.
StoredText storeText(EntryIndex& index, std::string_view line, std::string_view text) {
  if (text.empty()) return {};
  const auto lineStart = reinterpret_cast<std::uintptr_t>(line.data());
  const auto textStart = reinterpret_cast<std::uintptr_t>(text.data());
  const std::uintptr_t offset = textStart - lineStart;
  if (textStart >= lineStart && offset <= line.size() && text.size() <= line.size() - offset &&
      offset < kTextApart && text.size() < kTextApart) {
    return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(text.size())};
  }
  if (index.apartTexts.size() >= kTextApart) throw std::length_error("too many texts");
  index.apartTexts.push_back(text);
  return {kTextApart, static_cast<std::uint32_t>(index.apartTexts.size() - 1)};
}

std::string_view loadText(const EntryIndex& index, const char* line, StoredText text) {
  if (text.offset == kTextApart) return index.apartTexts[text.length];
  return {line + text.offset, text.length};
}

std::uint32_t keyCodeFor(EntryIndex& index, std::string_view key, const DictionaryEntry& entry) {
  if (key.empty()) return kKeyEmpty;
  if (sameView(key, entry.headword)) return kKeyHeadword;
  if (sameView(key, entry.reading)) return kKeyReading;
  if (sameView(key, entry.gloss)) return kKeyGloss;
  if (index.apartTexts.size() >= kTextApart - kKeyApart) throw std::length_error("too many keys");
  index.apartTexts.push_back(key);
  return kKeyApart + static_cast<std::uint32_t>(index.apartTexts.size() - 1);
}

const StoredEntry& storedAt(const EntryIndex& index, std::size_t position) {
  return index.chunks[position / kChunkEntries][position % kChunkEntries];
}

std::uint32_t bigEndianWord(std::string_view key, std::size_t from) {
  std::uint32_t word = 0;
  for (std::size_t i = from; i < from + 4; ++i) word = word << 8 | byteAt(key, i);
  return word;
}

OrderedRef refTo(const EntryIndex& index, std::size_t position) {
  const std::string_view key = keyAt(index, position);
  return {bigEndianWord(key, 0), bigEndianWord(key, 4), static_cast<std::uint32_t>(position)};
}

}  // namespace

void insertEntry(EntryIndex& index, std::string_view key, const DictionaryEntry& entry) {
  if (index.size >= kTextApart) throw std::length_error("too many entries");
  if (index.chunks.empty() || index.chunks.back().size() == kChunkEntries) {
    std::vector<StoredEntry>& chunk = index.chunks.emplace_back();
    // The first chunk grows with its entries, so that a small dictionary takes little memory;
    // once it is full, each chunk is taken whole and never moves.
    if (index.chunks.size() > 1) {
      chunk.reserve(kChunkEntries);
      prefault(chunk.data(), kChunkEntries * sizeof(StoredEntry));
    }
  }
  StoredEntry stored;
  const std::string_view line = entry.sourceLine;
  if (line.size() >= kTextApart) {
    stored.lineLength = kTextApart;
    stored.keyCode = static_cast<std::uint32_t>(index.apartEntries.size());
    index.apartEntries.push_back({key, entry});
  } else {
    stored.line = line.data();
    stored.lineLength = static_cast<std::uint32_t>(line.size());
    stored.keyCode = keyCodeFor(index, key, entry);
    stored.headword = storeText(index, line, entry.headword);
    stored.reading = storeText(index, line, entry.reading);
    stored.gloss = storeText(index, line, entry.gloss);
  }
  index.chunks.back().push_back(stored);
  ++index.size;
}

KeyedEntry entryAt(const EntryIndex& index, std::size_t position) {
  const StoredEntry& stored = storedAt(index, position);
  if (stored.lineLength == kTextApart) return index.apartEntries[stored.keyCode];
  const DictionaryEntry entry{{stored.line, stored.lineLength},
                              loadText(index, stored.line, stored.headword),
                              loadText(index, stored.line, stored.reading),
                              loadText(index, stored.line, stored.gloss)};
  return {keyAt(index, position), entry};
}

std::string_view keyAt(const EntryIndex& index, std::size_t position) {
  const StoredEntry& stored = storedAt(index, position);
  if (stored.lineLength == kTextApart) return index.apartEntries[stored.keyCode].key;
  switch (stored.keyCode) {
    case kKeyEmpty:
      return {};
    case kKeyHeadword:
      return loadText(index, stored.line, stored.headword);
    case kKeyReading:
      return loadText(index, stored.line, stored.reading);
    case kKeyGloss:
      return loadText(index, stored.line, stored.gloss);
    default:
      return index.apartTexts[stored.keyCode - kKeyApart];
  }
}

void copyIndex(const EntryIndex& source, EntryIndex& target) {
  if (&source != &target) target = source;
}

void startSelection(Selection& selection, const EntryIndex& index, std::size_t expected) {
  selection.index = &index;
  selection.refs.clear();
  // Room for every element the selection may take, so that it never moves; only what is filled
  // is ever backed by memory.
  selection.refs.reserve(std::min(expected, index.size));
}

void addToSelection(Selection& selection, std::size_t position) {
  selection.refs.push_back(refTo(*selection.index, position));
}

void putInKeyOrder(Selection& selection) {
  const EntryIndex& index = *selection.index;
  // The position breaks ties, so the order is total and the unstable sort gives the stable
  // order, in place.
  std::sort(selection.refs.begin(), selection.refs.end(),
            [&index](const OrderedRef& a, const OrderedRef& b) {
              if (a.prefixHigh != b.prefixHigh) return a.prefixHigh < b.prefixHigh;
              if (a.prefixLow != b.prefixLow) return a.prefixLow < b.prefixLow;
              const int order = keyAt(index, a.position).compare(keyAt(index, b.position));
              return order != 0 ? order < 0 : a.position < b.position;
            });
}

Selection wholeIndex(const EntryIndex& index) {
  Selection selection;
  startSelection(selection, index, index.size);
  prefault(selection.refs.data(), index.size * sizeof(OrderedRef));
  for (std::size_t position = 0; position < index.size; ++position) {
    addToSelection(selection, position);
  }
  putInKeyOrder(selection);
  return selection;
}

KeyedEntry selectedAt(const Selection& selection, std::size_t i) {
  return entryAt(*selection.index, selection.refs[i].position);
}

}  // namespace dictsift
