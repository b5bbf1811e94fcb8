#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace dictsift {

// One kept entry: its line and the key that orders it, as views of bytes held until the run ends,
// and its place among the lines read. `keyPrefix` is the key's first 8 bytes as a big-endian
// number, zero-padded, which orders most pairs of keys without reading them.
struct KeptEntry {
  std::uint64_t keyPrefix = 0;
  std::string_view key;
  std::string_view line;
  std::uint64_t position = 0;
};

// Bytes held until the run ends, in blocks that never move.
struct KeptBytes {
  std::vector<std::unique_ptr<char[]>> blocks;
  char* next = nullptr;       // the free part of the last block
  std::size_t left = 0;       // its size
  std::size_t nextBlock = 0;  // the size of the next block, unless a text needs more
};

// The entries kept while a dictionary is read, in input order, with copies of their lines and
// of the keys that are no run of their line: a store that only grows. The entries are gathered
// in chunks, so that none moves and no room is taken for many more than have been kept.
struct KeptEntries {
  KeptBytes bytes;
  std::vector<std::vector<KeptEntry>> chunks;
  std::uint64_t size = 0;
};

// An empty store whose first block of bytes holds expectedBytes: the size of a regular file
// whose lines are all kept, which then sit in one block. 0 takes blocks of a usual size.
KeptEntries makeKeptEntries(std::size_t expectedBytes = 0);

// Keeps a copy of line, and of key unless it is a run of line, as the entry at position.
void keepEntry(KeptEntries& kept, std::string_view key, std::string_view line,
               std::uint64_t position);

// Kept entries in key order: keys compared as unsigned bytes, the first difference deciding and
// a key that is the start of a longer one first; equal keys in the order of their positions.
struct Selection {
  KeptBytes bytes;
  std::vector<KeptEntry> entries;
};

// Puts the kept entries in key order, in a vector of just their number, freeing the chunks as
// they are taken.
Selection orderSelection(KeptEntries&& kept);

}  // namespace dictsift
