#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What EUC-JP, UTF-8 and UTF-16 text is, and conversion between them by the program's own tables,
// the same on every system: exactly as glibc converts (tools/euc-jp-table.py writes the tables
// from glibc, and a test holds them to it over every character).
namespace dictsift {

// The encodings that the program converts between: for people to read and type, and for the
// converted copy of a dictionary that dictsift-check --fix writes. A file that a run reads is
// never converted.
enum class TextCode {
  EucJp,
  Utf8,
  Utf16,  // read in the byte order its mark gives, little-endian without one; written
          // little-endian after its mark
};

// Appends text, converted, to out; false, with out as it was, when a byte sequence is no
// character of `from` (a character cut off at the end included), or a character has no form in
// `to`, which is another encoding than `from`. ¥ (U+00A5) and ‾ (U+203E) are written in EUC-JP as
// the ASCII bytes that stand in their place, 5C and 7E, and a tag character (U+E0000 to U+E007F)
// is left out, as glibc does.
bool appendConverted(std::string_view text, TextCode from, TextCode to, std::string& out);

// text converted from one encoding to the other; nothing where appendConverted fails.
std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to);

// A character of UTF-8 text: its code point and how many bytes it takes; a length of 0 where no
// character begins (a byte that begins none, a character cut off, an overlong form, a surrogate,
// or past U+10FFFF).
struct Utf8Character {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

// The UTF-8 character that begins at p: the one test of what UTF-8 is.
Utf8Character utf8CharacterAt(std::string_view text, std::size_t p);

// The length of the UTF-8 character that begins at p, or 0 when none does.
inline std::size_t utf8CharLength(std::string_view text, std::size_t p) {
  return utf8CharacterAt(text, p).length;
}

// The length of the EUC-JP character that begins at p: 1 for a byte 00..7F, 2 for a byte A1..FE
// followed by one A1..FE or 8E followed by one A1..DF (half-width katakana), 3 for 8F followed by
// two A1..FE; 0 when none begins there, a character cut off by the end of the text included.
std::size_t eucJpCharLength(std::string_view text, std::size_t p);

// The position of the first byte that no EUC-JP text holds there, or npos.
std::size_t firstNonEucJpByte(std::string_view text);

// True when text is well-formed UTF-8 and holds at least one character of more than one byte.
bool isMultiByteUtf8(std::string_view text);

// True when every byte is ASCII, 00 to 7F.
bool isAscii(std::string_view text);

// What the bytes of a text look like.
enum class TextKind {
  EucJp,    // ASCII and EUC-JP characters only
  Utf8,     // UTF-8 with characters of more than one byte, and not EUC-JP
  Foreign,  // bytes that no EUC-JP text holds, and not UTF-8 either
};
TextKind textKind(std::string_view text);

// What the first bytes of a file say about its encoding.
enum class EncodingMark { None, Utf8ByteOrderMark, Utf16ByteOrderMark };

inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The mark at the start of text: EF BB BF, or FF FE or FE FF.
EncodingMark encodingMark(std::string_view text);

}  // namespace dictsift
