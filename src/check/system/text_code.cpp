#include "check/system/text_code.h"

namespace dictsift {
namespace {

// The byte at p, and 00 past the end, which no UTF-8 character takes after its first byte.
unsigned char byteAt(std::string_view text, std::size_t p) {
  return p < text.size() ? static_cast<unsigned char>(text[p]) : 0x00;
}

bool inRange(unsigned char b, unsigned char low, unsigned char high) {
  return b >= low && b <= high;
}

}  // namespace

std::size_t utf8CharLength(std::string_view text, std::size_t p) {
  const unsigned char b = byteAt(text, p);
  if (b < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;   // the range of the second byte, which rules out overlong forms,
  unsigned char high = 0xBF;  // surrogates and code points past U+10FFFF
  if (inRange(b, 0xC2, 0xDF)) {
    length = 2;
  } else if (inRange(b, 0xE0, 0xEF)) {
    length = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (inRange(b, 0xF0, 0xF4)) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (!inRange(byteAt(text, p + 1), low, high)) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!inRange(byteAt(text, p + i), 0x80, 0xBF)) return 0;
  }
  return length;
}

std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to) {
  TextConverter converter(from, to);
  std::string converted;
  if (!converter.convert(text, converted)) return std::nullopt;
  return converted;
}

}  // namespace dictsift
