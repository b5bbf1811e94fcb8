#pragma once

#include <string_view>

#include "check/text/text_code.h"

namespace dictsift::support {

// Whether text, read as UTF-8, holds a control character that would reach a terminal raw: a byte
// 00 to 1F but the line feed, 7F, a byte from 80 up that begins no UTF-8 character, or a C1
// control (U+0080 to U+009F).
inline bool holdsRawControl(std::string_view text) {
  for (std::size_t p = 0; p < text.size();) {
    const auto b = static_cast<unsigned char>(text[p]);
    if ((b < 0x20 && b != '\n') || b == 0x7F) return true;
    const std::size_t length = utf8CharLength(text, p);
    if (length == 0) return true;
    if (length == 2 && b == 0xC2 && static_cast<unsigned char>(text[p + 1]) < 0xA0) return true;
    p += length;
  }
  return false;
}

}  // namespace dictsift::support
