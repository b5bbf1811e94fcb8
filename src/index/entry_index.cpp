#include "index/entry_index.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "index/key_sort.h"
#include "io/blocks.h"
#include "io/prefault.h"
#include "parse/byte_string.h"

namespace dictsift {
namespace {

// Blocks start small and double up to the usual size, so that a small dictionary takes little.
constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
constexpr std::size_t kUsualBlock = std::size_t{1} << 20;
constexpr std::size_t kChunkEntries = 8192;

// Room for size bytes that stay where they are until the run ends.
char* takeRoom(KeptBytes& bytes, std::size_t size) {
  if (size > bytes.left) {
    const std::size_t blockSize = std::max(bytes.nextBlock, size);
    bytes.blocks.push_back(unsetBlock(blockSize));
    bytes.next = bytes.blocks.back().get();
    if (blockSize == bytes.nextBlock) prefault(bytes.next, blockSize);
    bytes.left = blockSize;
    bytes.nextBlock = std::clamp(2 * bytes.nextBlock, kFirstBlock, kUsualBlock);
  }
  char* room = bytes.next;
  bytes.next += size;
  bytes.left -= size;
  return room;
}

// Whether text lies within line, byte for byte in the same memory.
bool isRunOf(std::string_view text, std::string_view line) {
  const std::less_equal<const char*> notAfter;
  return notAfter(line.data(), text.data()) &&
         notAfter(text.data() + text.size(), line.data() + line.size());
}

}  // namespace

KeptEntries makeKeptEntries(std::size_t expectedBytes) {
  KeptEntries kept;
  kept.bytes.nextBlock = expectedBytes > 0 ? expectedBytes : kFirstBlock;
  return kept;
}

void keepEntry(KeptEntries& kept, std::string_view key, std::string_view line,
               std::uint64_t position) {
  const bool keyInLine = key.empty() || isRunOf(key, line);
  // A byte at least, so that the room is somewhere even for an empty line.
  const std::size_t size = std::max<std::size_t>(line.size() + (keyInLine ? 0 : key.size()), 1);
  char* room = takeRoom(kept.bytes, size);
  std::memcpy(room, line.data(), line.size());
  std::string_view keptKey;
  if (!key.empty()) {
    if (keyInLine) {
      keptKey = {room + (key.data() - line.data()), key.size()};
    } else {
      std::memcpy(room + line.size(), key.data(), key.size());
      keptKey = {room + line.size(), key.size()};
    }
  }
  // The first chunk grows with its entries; once it is full, each chunk is taken whole.
  if (kept.chunks.empty() || kept.chunks.back().size() == kChunkEntries) {
    std::vector<KeptEntry>& chunk = kept.chunks.emplace_back();
    if (kept.chunks.size() > 1) {
      chunk.reserve(kChunkEntries);
      prefault(chunk.data(), kChunkEntries * sizeof(KeptEntry));
    }
  }
  kept.chunks.back().push_back({keyChunk(keptKey, 0), keptKey, {room, line.size()}, position});
  ++kept.size;
}

Selection orderSelection(KeptEntries&& kept) {
  Selection selection;
  // No more entries are kept than memory holds, on a 32-bit system too.
  selection.entries.reserve(static_cast<std::size_t>(kept.size));
  for (std::vector<KeptEntry>& chunk : kept.chunks) {
    // Memory is backed where the chunk goes as the one before is given back, so that the
    // entries are held about once.
    prefault(selection.entries.data() + selection.entries.size(), chunk.size() * sizeof(KeptEntry));
    selection.entries.insert(selection.entries.end(), chunk.begin(), chunk.end());
    std::vector<KeptEntry>().swap(chunk);
  }
  kept.chunks.clear();
  kept.size = 0;
  sortByKey(selection.entries);
  selection.bytes = std::move(kept.bytes);
  return selection;
}

}  // namespace dictsift
