#include "check/terminal_text.h"

#include <optional>

#include "check/encoding.h"
#include "io/text_code.h"
#include "parse/byte_string.h"

namespace dictsift {
namespace {

constexpr const char* kHex = "0123456789ABCDEF";

bool isPrintableAscii(unsigned char b) {
  return b >= 0x20 && b <= 0x7E;
}

void appendEscaped(std::string& text, unsigned char b, char quote) {
  if (b == '\t') {
    text += "\\t";
  } else if (b == '\r') {
    text += "\\r";
  } else if (b == '\n') {
    text += "\\n";
  } else if (quote != '\0' && (b == '\\' || b == static_cast<unsigned char>(quote))) {
    text += '\\';
    text += static_cast<char>(b);
  } else if (isPrintableAscii(b)) {
    text += static_cast<char>(b);
  } else {
    text += "\\x";
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
}

// The length of the EUC-JP character that begins at p, or 0 when none does.
std::size_t eucJpCharAt(std::string_view bytes, std::size_t p) {
  const std::size_t bad = firstNonEucJpByte(bytes.substr(p, 3));
  const std::size_t length = byteAt(bytes, p) == 0x8F ? 3 : 2;
  return bad >= length || bad == std::string_view::npos ? length : 0;
}

// The length of the run of EUC-JP characters of two or three bytes that begins at p.
std::size_t eucJpRunAt(std::string_view bytes, std::size_t p) {
  std::size_t end = p;
  while (byteAt(bytes, end) >= 0x80) {
    const std::size_t length = eucJpCharAt(bytes, end);
    if (length == 0) break;
    end += length;
  }
  return end - p;
}

std::string bytesText(std::string_view bytes, char quote, bool asCharacters) {
  std::string text;
  if (quote != '\0') text += quote;
  // A byte order mark is shown as the bytes it is, whatever they would read as.
  const std::size_t mark = encodingMark(bytes) == EncodingMark::Utf8ByteOrderMark ? 3 : 0;
  for (std::size_t p = 0; p < mark; ++p) appendEscaped(text, byteAt(bytes, p), quote);
  for (std::size_t p = mark; p < bytes.size();) {
    const unsigned char b = byteAt(bytes, p);
    // A run of characters is converted at once; when one of them has no UTF-8 form, its first
    // character alone, then the rest.
    const std::size_t run = b >= 0x80 && asCharacters ? eucJpRunAt(bytes, p) : 0;
    if (run > 0) {
      auto utf8 = convertText(bytes.substr(p, run), TextCode::EucJp, TextCode::Utf8);
      std::size_t taken = run;
      if (!utf8) {
        taken = eucJpCharAt(bytes, p);
        utf8 = convertText(bytes.substr(p, taken), TextCode::EucJp, TextCode::Utf8);
      }
      if (utf8) {
        text += *utf8;
      } else {
        for (std::size_t i = 0; i < taken; ++i) appendEscaped(text, byteAt(bytes, p + i), quote);
      }
      p += taken;
      continue;
    }
    appendEscaped(text, b, quote);
    ++p;
  }
  if (quote != '\0') text += quote;
  return text;
}

}  // namespace

std::string shownText(std::string_view bytes, char quote, const Display& display) {
  return bytesText(bytes, quote, display.utf8);
}

std::string escapedBytes(std::string_view bytes, char quote) {
  return bytesText(bytes, quote, false);
}

bool isPrintableAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (!isPrintableAscii(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string pathText(std::string_view path, const Display& display) {
  return path.empty() ? "\"\"" : shownText(path, '\0', display);
}

std::string hexBytes(std::string_view bytes) {
  static constexpr char kLowerHex[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += kLowerHex[b >> 4];
    text += kLowerHex[b & 0x0F];
  }
  return text;
}

std::string groupedCount(std::uint64_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string lineCount(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

std::size_t columnsOf(std::string_view word) {
  std::size_t columns = 0;
  for (const char c : word) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80 || b >= 0xC0) ++columns;
    if (b >= 0xE1) ++columns;
  }
  return columns;
}

std::string wrapped(std::string_view text, std::string_view first, std::string_view rest) {
  std::string result(first);
  std::size_t column = first.size();
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    if (!lineStart && column + 1 + columnsOf(word) > kLineWidth) {
      result += '\n';
      result += rest;
      column = rest.size();
      lineStart = true;
    }
    if (!lineStart) {
      result += ' ';
      ++column;
    }
    result += word;
    column += columnsOf(word);
    lineStart = false;
  }
  return result + "\n";
}

}  // namespace dictsift
