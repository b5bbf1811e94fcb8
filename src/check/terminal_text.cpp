#include "check/terminal_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "check/encoding.h"
#include "check/text/text_code.h"
#include "parse/byte_string.h"

namespace dictsift {
namespace {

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
    text += hexDigits(b, 2, true);
  }
}

// The length of the EUC-JP character of two or three bytes that begins at p, or 0 when none
// does.
std::size_t eucJpCharAt(std::string_view bytes, std::size_t p) {
  return byteAt(bytes, p) >= 0x80 ? eucJpCharLength(bytes, p) : 0;
}

// The length of the run of EUC-JP characters of two or three bytes that begins at p.
std::size_t eucJpRunAt(std::string_view bytes, std::size_t p) {
  std::size_t end = p;
  for (std::size_t length = eucJpCharAt(bytes, end); length > 0; length = eucJpCharAt(bytes, end)) {
    end += length;
  }
  return end - p;
}

// The characters of a run of EUC-JP, one by one, each converted once however often it comes, so
// that a run with characters that have no UTF-8 form costs no more than its length: those are
// shown as their bytes.
void appendCharacters(std::string& text, std::string_view run, char quote) {
  std::unordered_map<std::uint32_t, std::optional<std::string>> converted;
  for (std::size_t p = 0; p < run.size();) {
    const std::size_t length = eucJpCharAt(run, p);
    const std::string_view character = run.substr(p, length);
    std::uint32_t code = 0;
    for (const char c : character) code = (code << 8) | static_cast<unsigned char>(c);
    auto known = converted.find(code);
    if (known == converted.end()) {
      known =
          converted.emplace(code, convertText(character, TextCode::EucJp, TextCode::Utf8)).first;
    }
    if (known->second) {
      text += *known->second;
    } else {
      for (const char c : character) appendEscaped(text, static_cast<unsigned char>(c), quote);
    }
    p += length;
  }
}

std::string bytesText(std::string_view bytes, char quote, bool asCharacters) {
  std::string text;
  if (quote != '\0') text += quote;
  // A byte order mark is shown as the bytes it is, whatever they would read as.
  const std::size_t mark = encodingMark(bytes) == EncodingMark::Utf8ByteOrderMark ? 3 : 0;
  for (std::size_t p = 0; p < mark; ++p) appendEscaped(text, byteAt(bytes, p), quote);
  for (std::size_t p = mark; p < bytes.size();) {
    // A run of characters is converted at once, or, when one of them has no UTF-8 form, one by
    // one.
    const std::size_t run = asCharacters ? eucJpRunAt(bytes, p) : 0;
    if (run > 0) {
      const std::string_view characters = bytes.substr(p, run);
      if (auto utf8 = convertText(characters, TextCode::EucJp, TextCode::Utf8)) {
        text += *utf8;
      } else {
        appendCharacters(text, characters, quote);
      }
      p += run;
      continue;
    }
    appendEscaped(text, byteAt(bytes, p), quote);
    ++p;
  }
  if (quote != '\0') text += quote;
  return text;
}

// The code point of the UTF-8 character of that length at p.
std::uint32_t codePointAt(std::string_view bytes, std::size_t p, std::size_t length) {
  constexpr std::array<unsigned char, 5> kLeadBits{0, 0x7F, 0x1F, 0x0F, 0x07};
  std::uint32_t code = byteAt(bytes, p) & kLeadBits[length];
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byteAt(bytes, p + i) & 0x3F);
  return code;
}

// The characters that a terminal shows as nothing, or that change how what follows shows: the C1
// controls, those that Unicode has show nothing by default (soft hyphens, joiners, fillers,
// variation selectors, tags, the byte order mark), direction marks and overrides, the line and
// paragraph separators, and those for private use, which show as nothing known.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 21> kUnshownCharacters{{
    {0x80, 0x9F},       {0xAD, 0xAD},       {0x34F, 0x34F},     {0x61C, 0x61C},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
    {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xE000, 0xF8FF},
    {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
    {0x2800, 0x2800},
}};

// Whether the UTF-8 character of that length at p is one that a terminal shows as it is, and
// that shows, so that two names that look alike are alike.
bool isShownCharacter(std::string_view bytes, std::size_t p, std::size_t length) {
  if (length < 2) return false;
  const std::uint32_t code = codePointAt(bytes, p, length);
  return std::none_of(
      kUnshownCharacters.begin(), kUnshownCharacters.end(),
      [code](const auto& range) { return code >= range.first && code <= range.second; });
}

}  // namespace

std::string shownText(std::string_view bytes, char quote, const Display& display) {
  return bytesText(bytes, quote, display.utf8);
}

std::string escapedBytes(std::string_view bytes, char quote) {
  return bytesText(bytes, quote, false);
}

std::string patternText(std::string_view pattern, char quote, const Display& display) {
  return textKind(pattern) == TextKind::Utf8 ? nameText(pattern, quote, display)
                                             : shownText(pattern, quote, display);
}

bool showsAsItIs(std::string_view bytes, const Display& display) {
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t length = display.utf8 ? utf8CharLength(bytes, p) : 0;
    if (isShownCharacter(bytes, p, length)) {
      p += length;
    } else if (isPrintableAscii(byteAt(bytes, p))) {
      ++p;
    } else {
      return false;
    }
  }
  return true;
}

std::string nameText(std::string_view bytes, char quote, const Display& display) {
  std::string text;
  if (quote != '\0') text += quote;
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t length = display.utf8 ? utf8CharLength(bytes, p) : 0;
    if (isShownCharacter(bytes, p, length)) {
      text += bytes.substr(p, length);
      p += length;
    } else if (!display.posixShell && bytes[p] == '\\') {
      // A Windows path is shown as it is written: its backslashes separate its folders.
      text += '\\';
      ++p;
    } else {
      appendEscaped(text, byteAt(bytes, p), quote);
      ++p;
    }
  }
  if (quote != '\0') text += quote;
  return text;
}

bool isPrintableAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (!isPrintableAscii(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string listed(const std::vector<std::string>& items, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? last : ", ";
    text += items[i];
  }
  return text;
}

std::string clipped(std::string_view bytes,
                    const std::function<std::string(std::string_view)>& show) {
  if (bytes.size() <= kShownTokenBytes) return show(bytes);
  return show(bytes.substr(0, kShownTokenBytes)) + " ... (" + groupedCount(bytes.size()) +
         " bytes)";
}

std::string pathText(std::string_view path, const Display& display) {
  if (path.empty()) return "\"\"";
  return clipped(path, [&](std::string_view shown) { return nameText(shown, '\0', display); });
}

std::string hexDigits(std::uint64_t value, std::size_t fewest, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  for (std::uint64_t rest = value; rest != 0 || text.size() < fewest; rest >>= 4) {
    text.insert(text.begin(), digits[rest & 0xFU]);
  }
  return text;
}

std::string hexBytes(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (!text.empty()) text += ' ';
    text += hexDigits(static_cast<unsigned char>(c), 2, false);
  }
  return text;
}

std::string groupedCount(std::uint64_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string lineCount(std::uint64_t count) {
  return groupedCount(count) + (count == 1 ? " line" : " lines");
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
