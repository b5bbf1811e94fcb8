#include "check/text/text_code.h"

#include <algorithm>
#include <vector>

#include "parse/byte_string.h"

namespace dictsift {
namespace {

#include "check/text/euc_jp_table.inc"

bool inRange(unsigned char b, unsigned char low, unsigned char high) {
  return b >= low && b <= high;
}

// One character read from the front of a text: its code point and how many bytes it took; a
// length of 0 for none.
using Character = Utf8Character;

// The place of a byte in a row or a cell of a two-byte code set (A1 to FE); -1 for another.
int cellOf(std::string_view text, std::size_t at) {
  const unsigned char b = byteAt(text, at);
  return at < text.size() && inRange(b, 0xA1, 0xFE) ? b - 0xA1 : -1;
}

Character readEucJp(std::string_view text) {
  const unsigned char lead = byteAt(text, 0);
  // A byte below 8E, or from 90 to 9F, is the character of its own value.
  if (lead < 0x8E || inRange(lead, 0x90, 0x9F)) return {lead, 1};
  if (lead == 0x8E) {  // code set 2: the half-width katakana
    if (text.size() < 2 || !inRange(byteAt(text, 1), 0xA1, 0xDF)) return {};
    return {char32_t{0xFF61} + byteAt(text, 1) - 0xA1, 2};
  }
  const bool third = lead == 0x8F;  // code set 3, in three bytes; code set 1 in two
  const int row = cellOf(text, third ? 1 : 0);
  const int cell = cellOf(text, third ? 2 : 1);
  if (row < 0 || cell < 0) return {};
  const std::uint16_t codePoint = third ? kCodeSet3[row][cell] : kCodeSet1[row][cell];
  if (codePoint == 0) return {};
  return {codePoint, third ? std::size_t{3} : std::size_t{2}};
}

Character readUtf16(std::string_view text, bool bigEndian) {
  const auto unitAt = [&](std::size_t at) -> char32_t {
    const unsigned high = byteAt(text, bigEndian ? at : at + 1);
    const unsigned low = byteAt(text, bigEndian ? at + 1 : at);
    return (high << 8U) | low;
  };
  if (text.size() < 2) return {};
  const char32_t unit = unitAt(0);
  if (unit >= 0xDC00 && unit <= 0xDFFF) return {};
  if (unit < 0xD800 || unit > 0xDBFF) return {unit, 2};
  if (text.size() < 4) return {};
  const char32_t second = unitAt(2);
  if (second < 0xDC00 || second > 0xDFFF) return {};
  return {0x10000 + ((unit - 0xD800) << 10U) + (second - 0xDC00), 4};
}

void writeUtf8(char32_t codePoint, std::string& out) {
  const auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0U | (codePoint >> 6U)), put(0x80U | (codePoint & 0x3FU));
  } else if (codePoint < 0x10000) {
    put(0xE0U | (codePoint >> 12U)), put(0x80U | ((codePoint >> 6U) & 0x3FU));
    put(0x80U | (codePoint & 0x3FU));
  } else {
    put(0xF0U | (codePoint >> 18U)), put(0x80U | ((codePoint >> 12U) & 0x3FU));
    put(0x80U | ((codePoint >> 6U) & 0x3FU)), put(0x80U | (codePoint & 0x3FU));
  }
}

void writeUtf16(char32_t codePoint, std::string& out) {
  const auto put = [&](char32_t unit) {
    out.push_back(static_cast<char>(unit & 0xFFU));
    out.push_back(static_cast<char>(unit >> 8U));
  };
  if (codePoint < 0x10000) {
    put(codePoint);
  } else {
    put(0xD800 + ((codePoint - 0x10000) >> 10U));
    put(0xDC00 + ((codePoint - 0x10000) & 0x3FFU));
  }
}

// How each code point of the Basic Multilingual Plane is written in EUC-JP: its bytes, up to
// three, in the low bits, and their number in the top byte; 0 where it has no form. The first of
// the code sets that holds a code point gives it.
std::vector<std::uint32_t> eucJpForms() {
  std::vector<std::uint32_t> forms(0x10000, 0);
  const auto give = [&](char32_t codePoint, std::uint32_t length, std::uint32_t bytes) {
    if (codePoint != 0 && forms[codePoint] == 0) forms[codePoint] = (length << 24U) | bytes;
  };
  for (char32_t byte = 0; byte < 0xA0; ++byte) {
    if (byte != 0x8E && byte != 0x8F) give(byte, 1, byte);
  }
  forms[0] = 1U << 24U;
  for (std::uint32_t trail = 0xA1; trail <= 0xDF; ++trail)
    give(0xFF61 + trail - 0xA1, 2, 0x8E00 | trail);
  for (std::uint32_t row = 0; row < 94; ++row) {
    for (std::uint32_t cell = 0; cell < 94; ++cell) {
      give(kCodeSet1[row][cell], 2, ((0xA1 + row) << 8U) | (0xA1 + cell));
    }
  }
  for (std::uint32_t row = 0; row < 94; ++row) {
    for (std::uint32_t cell = 0; cell < 94; ++cell) {
      give(kCodeSet3[row][cell], 3, 0x8F0000 | ((0xA1 + row) << 8U) | (0xA1 + cell));
    }
  }
  return forms;
}

bool writeEucJp(char32_t codePoint, std::string& out) {
  // The forms are constant: made once, on first use, rather than for each of the many short
  // texts that are converted one by one.
  static const std::vector<std::uint32_t> kForms = eucJpForms();
  if (codePoint == 0xA5) codePoint = '\\';
  if (codePoint == 0x203E) codePoint = '~';
  if (codePoint >= 0xE0000 && codePoint <= 0xE007F) return true;
  if (codePoint >= kForms.size()) return false;
  const std::uint32_t form = kForms[codePoint];
  const unsigned length = form >> 24U;
  if (length == 0) return false;
  for (unsigned i = length; i-- > 0;) out.push_back(static_cast<char>((form >> (8 * i)) & 0xFFU));
  return true;
}

}  // namespace

Utf8Character utf8CharacterAt(std::string_view text, std::size_t p) {
  const unsigned char b = byteAt(text, p);
  if (b < 0x80) return {b, p < text.size() ? std::size_t{1} : std::size_t{0}};
  std::size_t length = 0;
  unsigned char low = 0x80;   // the range of the second byte, which rules out overlong forms,
  unsigned char high = 0xBF;  // surrogates and code points past U+10FFFF
  char32_t codePoint = 0;
  if (inRange(b, 0xC2, 0xDF)) {
    length = 2;
    codePoint = b & 0x1FU;
  } else if (inRange(b, 0xE0, 0xEF)) {
    length = 3;
    codePoint = b & 0x0FU;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (inRange(b, 0xF0, 0xF4)) {
    length = 4;
    codePoint = b & 0x07U;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (!inRange(byteAt(text, p + 1), low, high)) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byteAt(text, p + i);
    if (!inRange(next, 0x80, 0xBF)) return {};
    codePoint = (codePoint << 6U) | (next & 0x3FU);
  }
  return {codePoint, length};
}

namespace {

// Each character of text, read as From and written as To; false at the first that does not
// read or has no form. One loop for each pair, chosen once for the whole text.
template <TextCode From, TextCode To>
bool convertEach(std::string_view text, bool bigEndian, std::string& out) {
  while (!text.empty()) {
    Character read;
    if constexpr (From == TextCode::EucJp) {
      read = readEucJp(text);
    } else if constexpr (From == TextCode::Utf8) {
      read = utf8CharacterAt(text, 0);
    } else {
      read = readUtf16(text, bigEndian);
    }
    if (read.length == 0) return false;
    if constexpr (To == TextCode::EucJp) {
      if (!writeEucJp(read.codePoint, out)) return false;
    } else if constexpr (To == TextCode::Utf8) {
      writeUtf8(read.codePoint, out);
    } else {
      writeUtf16(read.codePoint, out);
    }
    text.remove_prefix(read.length);
  }
  return true;
}

template <TextCode From>
bool convertFrom(std::string_view text, TextCode to, bool bigEndian, std::string& out) {
  switch (to) {
    case TextCode::EucJp:
      return convertEach<From, TextCode::EucJp>(text, bigEndian, out);
    case TextCode::Utf8:
      return convertEach<From, TextCode::Utf8>(text, bigEndian, out);
    case TextCode::Utf16:
      break;
  }
  return convertEach<From, TextCode::Utf16>(text, bigEndian, out);
}

}  // namespace

bool appendConverted(std::string_view text, TextCode from, TextCode to, std::string& out) {
  const std::size_t start = out.size();
  bool bigEndian = false;  // glibc's order without a mark on a little-endian machine
  if (from == TextCode::Utf16 && text.size() >= 2) {
    const unsigned mark = (unsigned{byteAt(text, 0)} << 8U) | byteAt(text, 1);
    if (mark == 0xFEFF || mark == 0xFFFE) {
      bigEndian = mark == 0xFEFF;
      text.remove_prefix(2);
    }
  }
  // UTF-16 is written after its byte order mark, which comes with the first character.
  if (to == TextCode::Utf16 && !text.empty()) out += "\xFF\xFE";
  out.reserve(out.size() + text.size() * 2);
  bool whole = false;
  switch (from) {
    case TextCode::EucJp:
      whole = convertFrom<TextCode::EucJp>(text, to, bigEndian, out);
      break;
    case TextCode::Utf8:
      whole = convertFrom<TextCode::Utf8>(text, to, bigEndian, out);
      break;
    case TextCode::Utf16:
      whole = convertFrom<TextCode::Utf16>(text, to, bigEndian, out);
      break;
  }
  if (!whole) out.resize(start);
  return whole;
}

std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to) {
  std::string converted;
  if (!appendConverted(text, from, to, converted)) return std::nullopt;
  return converted;
}

// Past the end of the text byteAt gives 00, which no character takes as a second byte.
std::size_t eucJpCharLength(std::string_view text, std::size_t p) {
  const unsigned char b = byteAt(text, p);
  if (b < 0x80) return 1;
  const unsigned char next = byteAt(text, p + 1);
  if (inRange(b, 0xA1, 0xFE)) return inRange(next, 0xA1, 0xFE) ? 2 : 0;
  if (b == 0x8E) return inRange(next, 0xA1, 0xDF) ? 2 : 0;
  if (b == 0x8F) {
    return inRange(next, 0xA1, 0xFE) && inRange(byteAt(text, p + 2), 0xA1, 0xFE) ? 3 : 0;
  }
  return 0;  // 80..8D, 90..A0 and FF never begin a character
}

std::size_t firstNonEucJpByte(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t length = eucJpCharLength(text, p);
    if (length == 0) return p;
    p += length;
  }
  return std::string_view::npos;
}

bool isMultiByteUtf8(std::string_view text) {
  bool multiByte = false;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t length = utf8CharLength(text, p);
    if (length == 0) return false;
    multiByte = multiByte || length > 1;
    p += length;
  }
  return multiByte;
}

bool isAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

TextKind textKind(std::string_view text) {
  if (firstNonEucJpByte(text) == std::string_view::npos) return TextKind::EucJp;
  return isMultiByteUtf8(text) ? TextKind::Utf8 : TextKind::Foreign;
}

EncodingMark encodingMark(std::string_view text) {
  if (text.starts_with(kUtf8Mark)) return EncodingMark::Utf8ByteOrderMark;
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    return EncodingMark::Utf16ByteOrderMark;
  }
  return EncodingMark::None;
}

}  // namespace dictsift
