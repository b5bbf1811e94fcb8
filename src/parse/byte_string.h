#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dictsift {

// Every text of the program is raw bytes as read from a file, never decoded. Texts that the
// program owns are ByteStrings; every other text is a std::string_view over bytes that live until
// the run ends. Both compare through char_traits<char>, which orders bytes as unsigned values.
using ByteString = std::string;

// The byte at position p of text as an unsigned value; 0x00 at and past the end, so that a walk
// may step over the end of a line without touching memory outside it.
inline unsigned char byteAt(std::string_view text, std::size_t p) {
  return p < text.size() ? static_cast<unsigned char>(text[p]) : 0x00;
}

// ASCII white space is exactly HT, LF, VT, FF, CR and space: no locale may widen it, and no
// byte from 0x80 up is ever white space.
inline bool isAsciiWhiteSpace(unsigned char b) {
  return b == 0x20 || (b >= 0x09 && b <= 0x0D);
}

}  // namespace dictsift
