#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace dictsift {

// Texts that an index keeps a copy of (a field with a corner bracket dropped inside it, or a key
// that is no run of its line), until the store goes. They are copied into blocks that never
// move, so a view of a kept text stays valid as long as the store.
struct TextStore {
  std::vector<std::unique_ptr<char[]>> blocks;
  char* next = nullptr;  // the free part of the last block
  std::size_t left = 0;  // its size
};

// Copies text into the store and returns a view of the copy.
std::string_view keepText(TextStore& store, std::string_view text);

}  // namespace dictsift
