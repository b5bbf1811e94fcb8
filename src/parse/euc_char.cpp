#include "parse/euc_char.h"

namespace dictsift {

bool isBlankLine(std::string_view line) {
  std::size_t i = 0;
  for (unsigned char b = byteAt(line, i); b != 0x00; b = byteAt(line, i)) {
    if (b < 0xA1) {
      if (!isAsciiWhiteSpace(b)) return false;
      i += 1;
    } else {
      // 0xFF pairs with its successor here although it is a unit of its own elsewhere: neither
      // form is space, so the answer is the same.
      if (b != 0xA1 || byteAt(line, i + 1) != 0xA1) return false;
      i += 2;
    }
  }
  return true;
}

}  // namespace dictsift
