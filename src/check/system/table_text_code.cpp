#include "check/system/table_text_code.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace dictsift {
namespace {

#include "check/system/euc_jp_table.inc"

// One character read from the front of a text: its code point and how many bytes it took.
struct Character {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

unsigned char byteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

// The place of a byte in a row or a cell of a two-byte code set (A1 to FE); none for another.
std::optional<std::size_t> cellOf(std::string_view text, std::size_t at) {
  if (at >= text.size() || byteAt(text, at) < 0xA1 || byteAt(text, at) > 0xFE) return std::nullopt;
  return byteAt(text, at) - 0xA1;
}

std::optional<Character> readEucJp(std::string_view text) {
  const unsigned char lead = byteAt(text, 0);
  // A byte below 8E, or from 90 to 9F, is the character of its own value.
  if (lead < 0x8E || (lead >= 0x90 && lead <= 0x9F)) return Character{lead, 1};
  if (lead == 0x8E) {  // code set 2: the half-width katakana
    if (text.size() < 2 || byteAt(text, 1) < 0xA1 || byteAt(text, 1) > 0xDF) return std::nullopt;
    return Character{char32_t{0xFF61} + byteAt(text, 1) - 0xA1, 2};
  }
  const bool third = lead == 0x8F;  // code set 3, in three bytes; code set 1 in two
  const auto row = third ? cellOf(text, 1) : cellOf(text, 0);
  const auto cell = cellOf(text, third ? 2 : 1);
  if (!row || !cell) return std::nullopt;
  const std::uint16_t codePoint = third ? kCodeSet3[*row][*cell] : kCodeSet1[*row][*cell];
  if (codePoint == 0) return std::nullopt;
  return Character{codePoint, third ? std::size_t{3} : std::size_t{2}};
}

// UTF-8 as utf8CharLength tells its characters: its code point from the bits that the first
// byte and each that follows carry.
std::optional<Character> readUtf8(std::string_view text) {
  const std::size_t length = utf8CharLength(text, 0);
  if (length == 0) return std::nullopt;
  constexpr unsigned kFirstByteBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t codePoint = byteAt(text, 0) & kFirstByteBits[length];
  for (std::size_t i = 1; i < length; ++i)
    codePoint = (codePoint << 6U) | (byteAt(text, i) & 0x3FU);
  return Character{codePoint, length};
}

std::optional<Character> readUtf16(std::string_view text, bool bigEndian) {
  const auto unitAt = [&](std::size_t at) -> char32_t {
    const unsigned high = byteAt(text, bigEndian ? at : at + 1);
    const unsigned low = byteAt(text, bigEndian ? at + 1 : at);
    return (high << 8U) | low;
  };
  if (text.size() < 2) return std::nullopt;
  const char32_t unit = unitAt(0);
  if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
  if (unit < 0xD800 || unit > 0xDBFF) return Character{unit, 2};
  if (text.size() < 4) return std::nullopt;
  const char32_t second = unitAt(2);
  if (second < 0xDC00 || second > 0xDFFF) return std::nullopt;
  return Character{0x10000 + ((unit - 0xD800) << 10U) + (second - 0xDC00), 4};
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

bool writeEucJp(const EucJpForms& forms, char32_t codePoint, std::string& out) {
  // ¥ and ‾ are written as the ASCII bytes that stand in their place, \ and ~; a tag character
  // is left out.
  if (codePoint == 0xA5) codePoint = '\\';
  if (codePoint == 0x203E) codePoint = '~';
  if (codePoint >= 0xE0000 && codePoint <= 0xE007F) return true;
  if (codePoint >= forms.byCodePoint.size()) return false;
  const std::uint32_t form = forms.byCodePoint[codePoint];
  const unsigned length = form >> 24U;
  if (length == 0) return false;
  for (unsigned i = length; i-- > 0;) out.push_back(static_cast<char>((form >> (8 * i)) & 0xFFU));
  return true;
}

}  // namespace

EucJpForms eucJpForms() {
  EucJpForms forms{std::vector<std::uint32_t>(0x10000, 0)};
  const auto give = [&](char32_t codePoint, std::uint32_t length, std::uint32_t bytes) {
    if (codePoint != 0 && forms.byCodePoint[codePoint] == 0) {
      forms.byCodePoint[codePoint] = (length << 24U) | bytes;
    }
  };
  for (char32_t byte = 0; byte < 0xA0; ++byte) {
    if (byte != 0x8E && byte != 0x8F) give(byte, 1, byte);
  }
  forms.byCodePoint[0] = 1U << 24U;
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

bool convertByTable(const EucJpForms& forms, TextCode from, TextCode to, std::string_view text,
                    std::string& out) {
  const std::size_t start = out.size();
  bool bigEndian = false;  // glibc's order without a mark: the machine's, as WebAssembly's
  if (from == TextCode::Utf16 && text.size() >= 2) {
    const unsigned mark = (unsigned{byteAt(text, 0)} << 8U) | byteAt(text, 1);
    if (mark == 0xFEFF || mark == 0xFFFE) {
      bigEndian = mark == 0xFEFF;
      text.remove_prefix(2);
    }
  }
  // UTF-16 is written after its byte order mark, which comes with the first character.
  if (to == TextCode::Utf16 && !text.empty()) out += "\xFF\xFE";
  while (!text.empty()) {
    std::optional<Character> read;
    switch (from) {
      case TextCode::EucJp:
        read = readEucJp(text);
        break;
      case TextCode::Utf8:
        read = readUtf8(text);
        break;
      case TextCode::Utf16:
        read = readUtf16(text, bigEndian);
        break;
    }
    bool written = read.has_value();
    if (written && to == TextCode::EucJp) written = writeEucJp(forms, read->codePoint, out);
    if (written && to == TextCode::Utf8) writeUtf8(read->codePoint, out);
    if (written && to == TextCode::Utf16) writeUtf16(read->codePoint, out);
    if (!written) {
      out.resize(start);
      return false;
    }
    text.remove_prefix(read->length);
  }
  return true;
}

}  // namespace dictsift
