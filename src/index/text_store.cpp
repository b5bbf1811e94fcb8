#include "index/text_store.h"

#include <algorithm>
#include <cstring>

namespace dictsift {

std::string_view keepText(TextStore& store, std::string_view text) {
  constexpr std::size_t kBlockSize = std::size_t{64} << 10;
  if (text.empty()) return {};
  if (text.size() > store.left) {
    // A text larger than a block gets a block of its own size.
    const std::size_t size = std::max(kBlockSize, text.size());
    store.blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    store.next = store.blocks.back().get();
    store.left = size;
  }
  char* copy = store.next;
  std::memcpy(copy, text.data(), text.size());
  store.next += text.size();
  store.left -= text.size();
  return {copy, text.size()};
}

}  // namespace dictsift
