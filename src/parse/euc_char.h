#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "parse/byte_string.h"

namespace dictsift {

// One character unit of a line: a lead byte 0xA1..0xFE with the byte after it, or any other
// byte alone.
struct EucChar {
  std::array<unsigned char, 2> bytes{};
  std::uint8_t length = 0;

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes.data()), length}; }
  friend bool operator==(const EucChar&, const EucChar&) = default;
};

inline constexpr EucChar kLeftCornerBracket{{0xA1, 0xD6}, 2};
inline constexpr EucChar kRightCornerBracket{{0xA1, 0xD7}, 2};
inline constexpr EucChar kLeftLenticularBracket{{0xA1, 0xDA}, 2};
inline constexpr EucChar kRightLenticularBracket{{0xA1, 0xDB}, 2};

// True for the bytes 0xA1..0xFE, which take the byte after them into their unit.
inline bool isLeadByte(unsigned char b) {
  return b >= 0xA1 && b <= 0xFE;
}

// Takes the unit at `position` and advances it by the unit's length. The second byte of a
// two-byte unit is taken whatever it is; at and past the end of the line the unit is (0x00)
// and the position still advances by one, so every loop needs its own end test.
inline EucChar takeEucChar(std::string_view line, std::size_t& position) {
  EucChar unit;
  unit.bytes[0] = byteAt(line, position++);
  unit.length = 1;
  if (isLeadByte(unit.bytes[0])) {
    unit.bytes[1] = byteAt(line, position++);
    unit.length = 2;
  }
  return unit;
}

// True when text begins with the ideographic space 0xA1 0xA1.
inline bool isIdeographicSpace(std::string_view text) {
  return text.size() >= 2 && byteAt(text, 0) == 0xA1 && byteAt(text, 1) == 0xA1;
}

// True for exactly seven units: the six ASCII white-space bytes alone and 0xA1 0xA1; (0x00),
// the unit taken at the end of a line, is not space.
inline bool isSpaceChar(const EucChar& unit) {
  if (isIdeographicSpace(unit.view())) return true;
  if (unit.length == 2) return false;
  return unit.length == 1 && isAsciiWhiteSpace(unit.bytes[0]);
}

// True when the line holds nothing but space units; the empty line is blank. A line ends at
// its first 0x00 byte.
bool isBlankLine(std::string_view line);

}  // namespace dictsift
