#include "parse/euc_char.h"

namespace dictsift {

EucChar takeEucChar(std::string_view line, std::size_t& position) {
  EucChar unit;
  unit.bytes[0] = byteAt(line, position++);
  unit.length = 1;
  if (isLeadByte(unit.bytes[0])) {
    unit.bytes[1] = byteAt(line, position++);
    unit.length = 2;
  }
  return unit;
}

bool isIdeographicSpace(std::string_view text) {
  return text.size() >= 2 && byteAt(text, 0) == 0xA1 && byteAt(text, 1) == 0xA1;
}

bool isSpaceChar(const EucChar& unit) {
  if (isIdeographicSpace(unit.view())) return true;
  if (unit.length == 2) return false;
  return unit.length == 1 && isAsciiWhiteSpace(unit.bytes[0]);
}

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
