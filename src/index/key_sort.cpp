#include "index/key_sort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace dictsift {
namespace {

// Groups this small are finished by a comparison sort.
constexpr std::size_t kSmallGroup = 32;

}  // namespace

std::uint64_t keyChunk(std::string_view key, std::size_t depth) {
  if (key.size() >= depth + kChunkBytes) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, key.data() + depth, kChunkBytes);
    if constexpr (std::endian::native == std::endian::little) chunk = __builtin_bswap64(chunk);
    return chunk;
  }
  std::uint64_t chunk = 0;
  for (std::size_t i = depth; i < depth + kChunkBytes; ++i) {
    chunk = (chunk << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0U);
  }
  return chunk;
}

namespace {

// Key order for entries whose keys agree on their first depth bytes, keyPrefix holding the chunk
// at depth: the chunk, then the bytes past those that both keys hold up to its end, then the
// position.
bool inOrderFrom(const KeptEntry& a, const KeptEntry& b, std::size_t depth) {
  if (a.keyPrefix != b.keyPrefix) return a.keyPrefix < b.keyPrefix;
  const std::size_t same = std::min({a.key.size(), b.key.size(), depth + kChunkBytes});
  const int order = a.key.substr(same).compare(b.key.substr(same));
  if (order != 0) return order < 0;
  return a.position < b.position;
}

struct Group {
  std::span<KeptEntry> entries;
  std::size_t depth = 0;
};

}  // namespace

void sortByKey(std::span<KeptEntry> entries) {
  std::vector<Group> groups;
  if (entries.size() >= 2) groups.push_back({entries, 0});
  while (!groups.empty()) {
    const Group group = groups.back();
    groups.pop_back();
    const std::span<KeptEntry> part = group.entries;
    const std::size_t depth = group.depth;
    // keyPrefix holds the first chunk already.
    if (depth > 0) {
      for (KeptEntry& entry : part) entry.keyPrefix = keyChunk(entry.key, depth);
    }
    if (part.size() <= kSmallGroup) {
      std::sort(part.begin(), part.end(), [depth](const KeptEntry& a, const KeptEntry& b) {
        return inOrderFrom(a, b, depth);
      });
      continue;
    }
    // A group that shares its chunk, as keys that share a long beginning do, needs no sort here.
    const std::uint64_t first = part.front().keyPrefix;
    if (!std::all_of(part.begin(), part.end(),
                     [first](const KeptEntry& e) { return e.keyPrefix == first; })) {
      std::sort(part.begin(), part.end(),
                [](const KeptEntry& a, const KeptEntry& b) { return a.keyPrefix < b.keyPrefix; });
    }
    // Each run of one chunk: the keys that end within it first, in order of length (the longer
    // holds zero bytes past the shorter) and then of position; the others go on to the next chunk.
    for (auto run = part.begin(); run != part.end();) {
      const std::uint64_t chunk = run->keyPrefix;
      const auto runEnd = std::find_if(
          run + 1, part.end(), [chunk](const KeptEntry& e) { return e.keyPrefix != chunk; });
      if (runEnd - run >= 2) {
        const auto ended = std::partition(run, runEnd, [depth](const KeptEntry& e) {
          return e.key.size() <= depth + kChunkBytes;
        });
        std::sort(run, ended, [](const KeptEntry& a, const KeptEntry& b) {
          return a.key.size() != b.key.size() ? a.key.size() < b.key.size()
                                              : a.position < b.position;
        });
        if (runEnd - ended >= 2) groups.push_back({{ended, runEnd}, depth + kChunkBytes});
      }
      run = runEnd;
    }
  }
}

}  // namespace dictsift
