#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "index/entry_index.h"

namespace dictsift {

// The bytes of a key in one chunk: 8 of them from depth on, as a big-endian number, zero-padded,
// so that chunks order as the bytes they hold.
inline constexpr std::size_t kChunkBytes = 8;
std::uint64_t keyChunk(std::string_view key, std::size_t depth);

// Puts entries in key order: keys compared as unsigned bytes, the first difference deciding and a
// key that is the start of a longer one first; equal keys in the order of their positions.
//
// A level at a time: a group of entries is sorted by one 8-byte chunk of their keys, held in the
// entry's keyPrefix (no sort where the group shares it), and each run of one chunk is then split:
// the keys that end within the chunk first, by length and position, the others on to the next
// chunk, so that a long shared beginning is read once per entry rather than at every comparison.
// Groups of 32 or fewer are finished by a comparison sort from their depth. No memory is taken
// beyond a stack of groups. keyPrefix must hold each key's first chunk (as keepEntry leaves it);
// it holds no meaning after.
void sortByKey(std::span<KeptEntry> entries);

}  // namespace dictsift
