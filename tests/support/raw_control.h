#pragma once

#include <cstddef>
#include <string_view>

namespace dictsift::support {

// The length of the well-formed UTF-8 character at p, or 0: told here on its own, apart from the
// program's reading of UTF-8.
inline std::size_t utf8Length(std::string_view text, std::size_t p) {
  const auto at = [&](std::size_t i) -> unsigned {
    return p + i < text.size() ? static_cast<unsigned char>(text[p + i]) : 0U;
  };
  const unsigned b = at(0);
  const std::size_t length = b < 0x80                 ? 1
                             : b >= 0xC2 && b <= 0xDF ? 2
                             : b >= 0xE0 && b <= 0xEF ? 3
                             : b >= 0xF0 && b <= 0xF4 ? 4
                                                      : 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((b == 0xE0 && at(1) < 0xA0) || (b == 0xED && at(1) > 0x9F) || (b == 0xF0 && at(1) < 0x90) ||
      (b == 0xF4 && at(1) > 0x8F)) {
    return 0;
  }
  return length;
}

// Whether text, read as UTF-8, holds a control character that would reach a terminal raw: a byte
// 00 to 1F but the line feed, 7F, a byte from 80 up that begins no UTF-8 character, or a C1
// control (U+0080 to U+009F).
inline bool holdsRawControl(std::string_view text) {
  for (std::size_t p = 0; p < text.size();) {
    const auto b = static_cast<unsigned char>(text[p]);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
    const std::size_t length = utf8Length(text, p);
    if (length == 0) return true;
    if (length == 2 && b == 0xC2 && static_cast<unsigned char>(text[p + 1]) < 0xA0) return true;
    p += length;
  }
  return false;
}

}  // namespace dictsift::support
