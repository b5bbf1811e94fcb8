#include "index/entry_index.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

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

// Copies text into the index's store and returns its number among the kept texts.
std::uint32_t keepApart(EntryIndex& index, std::string_view text) {
  if (index.apartTexts.size() >= kTextApart - kKeyApart) throw std::length_error("too many texts");
  index.apartTexts.push_back(keepText(index.keptTexts, text));
  return static_cast<std::uint32_t>(index.apartTexts.size() - 1);
}

// Whether text is a run of the line's own bytes. Compared as addresses: the two need not lie in
// one object.
bool withinLine(std::string_view line, std::string_view text) {
  const auto lineStart = reinterpret_cast<std::uintptr_t>(line.data());
  const auto textStart = reinterpret_cast<std::uintptr_t>(text.data());
  return textStart >= lineStart && textStart - lineStart <= line.size() &&
         text.size() <= line.size() - (textStart - lineStart);
}

// Where text lies: within the line when it is a run of it that 32 bits can place, apart otherwise.
StoredText storeText(EntryIndex& index, std::string_view line, std::string_view text) {
  if (text.empty()) return {};
  const std::uintptr_t offset =
      reinterpret_cast<std::uintptr_t>(text.data()) - reinterpret_cast<std::uintptr_t>(line.data());
  if (withinLine(line, text) && offset < kTextApart && text.size() < kTextApart) {
    return {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(text.size())};
  }
  return {kTextApart, keepApart(index, text)};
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
  return kKeyApart + keepApart(index, key);
}

const StoredEntry& storedAt(const EntryIndex& index, std::size_t position) {
  return index.chunks[position / kChunkEntries][position % kChunkEntries];
}

// How far ahead a walk in random order asks for memory: enough steps for a fetch from memory to
// arrive, few enough that what arrives is still in the cache when it is used.
constexpr std::size_t kAhead = 8;

// At step i of a walk over refs: starts bringing in the element 2 * kAhead steps on, and the
// line of the element kAhead steps on, which was asked for kAhead steps ago and has arrived.
void prefetchAhead(const EntryIndex& index, const std::vector<OrderedRef>& refs, std::size_t i,
                   std::size_t end) {
  if (i + 2 * kAhead < end) __builtin_prefetch(&storedAt(index, refs[i + 2 * kAhead].position));
  if (i + kAhead < end) __builtin_prefetch(storedAt(index, refs[i + kAhead].position).line);
}

std::uint32_t bigEndianWord(std::string_view key, std::size_t from) {
  std::uint32_t word = 0;
  for (std::size_t i = from; i < from + 4; ++i) word = word << 8 | byteAt(key, i);
  return word;
}

// Puts into ref the 8 bytes of key from `depth` on, zero-padded.
void loadChunk(OrderedRef& ref, std::string_view key, std::size_t depth) {
  ref.prefixHigh = bigEndianWord(key, depth);
  ref.prefixLow = bigEndianWord(key, depth + 4);
}

bool chunkThenPosition(const OrderedRef& a, const OrderedRef& b) {
  if (a.prefixHigh != b.prefixHigh) return a.prefixHigh < b.prefixHigh;
  if (a.prefixLow != b.prefixLow) return a.prefixLow < b.prefixLow;
  return a.position < b.position;
}

// A stretch of refs whose keys agree in their first `depth` bytes, zero-padded.
struct Stretch {
  std::size_t begin;
  std::size_t end;
  std::size_t depth;
};

// Takes on refs whose keys agree up to the stretch's depth, zero-padded. When one of them goes on
// past it, their chunks get the next 8 bytes and the stretch waits to be ordered by them.
// Otherwise they differ at most by zero bytes that end some of them: the shorter comes first,
// and equal keys keep their positions' order.
void tellApart(const EntryIndex& index, std::vector<OrderedRef>& refs, Stretch next,
               std::vector<Stretch>& pending) {
  bool goesOn = false;
  for (std::size_t j = next.begin; j < next.end; ++j) {
    prefetchAhead(index, refs, j, next.end);
    const std::string_view key = keyAt(index, refs[j].position);
    goesOn = goesOn || key.size() > next.depth;
    loadChunk(refs[j], key, next.depth);
  }
  if (goesOn) {
    pending.push_back(next);
    return;
  }
  for (std::size_t j = next.begin; j < next.end; ++j) {
    const std::uint64_t length = keyAt(index, refs[j].position).size();
    refs[j].prefixHigh = static_cast<std::uint32_t>(length >> 32);
    refs[j].prefixLow = static_cast<std::uint32_t>(length);
  }
  std::sort(refs.begin() + static_cast<std::ptrdiff_t>(next.begin),
            refs.begin() + static_cast<std::ptrdiff_t>(next.end), chunkThenPosition);
}

// Orders the refs of one stretch, whose chunks hold their keys' bytes from its depth on, and
// adds the stretches of equal chunks that the next 8 bytes must tell apart.
void orderStretch(const EntryIndex& index, std::vector<OrderedRef>& refs, Stretch stretch,
                  std::vector<Stretch>& pending) {
  const auto first = refs.begin() + static_cast<std::ptrdiff_t>(stretch.begin);
  std::sort(first, refs.begin() + static_cast<std::ptrdiff_t>(stretch.end), chunkThenPosition);
  std::size_t runBegin = stretch.begin;
  for (std::size_t i = stretch.begin + 1; i <= stretch.end; ++i) {
    if (i < stretch.end && refs[i].prefixHigh == refs[runBegin].prefixHigh &&
        refs[i].prefixLow == refs[runBegin].prefixLow) {
      continue;
    }
    if (i - runBegin > 1) tellApart(index, refs, {runBegin, i, stretch.depth + 8}, pending);
    runBegin = i;
  }
}

OrderedRef refTo(const EntryIndex& index, std::size_t position) {
  OrderedRef ref;
  ref.position = static_cast<std::uint32_t>(position);
  loadChunk(ref, keyAt(index, position), 0);
  return ref;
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
    const auto kept = [&](std::string_view text) {
      return text.empty() || withinLine(line, text) ? text : keepText(index.keptTexts, text);
    };
    index.apartEntries.push_back(
        {kept(key), {line, kept(entry.headword), kept(entry.reading), kept(entry.gloss)}});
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

std::string_view lineAt(const EntryIndex& index, std::size_t position) {
  const StoredEntry& stored = storedAt(index, position);
  if (stored.lineLength == kTextApart) return index.apartEntries[stored.keyCode].entry.sourceLine;
  return {stored.line, stored.lineLength};
}

void copyIndex(const EntryIndex& source, EntryIndex& target) {
  if (&source == &target) return;
  // Inserted anew: the copy refers to the same lines, and keeps copies of its own of the texts
  // that are no run of them.
  EntryIndex copy;
  for (std::size_t position = 0; position < source.size; ++position) {
    const KeyedEntry element = entryAt(source, position);
    insertEntry(copy, element.key, element.entry);
  }
  target = std::move(copy);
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
  // Most significant bytes first: each pass sorts by an 8-byte chunk held in the refs, so that
  // only keys that agree on all the bytes before are ever read again. The position breaks ties,
  // so the order is total and the unstable sort gives the stable order, in place.
  std::vector<Stretch> pending{{0, selection.refs.size(), 0}};
  while (!pending.empty()) {
    const Stretch stretch = pending.back();
    pending.pop_back();
    orderStretch(*selection.index, selection.refs, stretch, pending);
  }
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

void prefetchAhead(const Selection& selection, std::size_t i) {
  prefetchAhead(*selection.index, selection.refs, i, selection.refs.size());
}

std::string_view selectedLineAt(const Selection& selection, std::size_t i) {
  return lineAt(*selection.index, selection.refs[i].position);
}

}  // namespace dictsift
