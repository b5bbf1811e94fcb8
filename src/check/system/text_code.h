#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dictsift {

// The encodings that the program converts between: for people to read and type, and for the
// converted copy of a dictionary that dictsift-check --fix writes. A file that a run reads is
// never converted.
enum class TextCode {
  EucJp,
  Utf8,
  Utf16,  // with its byte order mark, which gives the byte order; without one, little-endian
          // as glibc reads it (on Linux and in the browser), big-endian on Windows
};

// A conversion from one encoding to another, kept open for many texts in a row, each converted on
// its own: a dictionary's lines cost no setting up each.
class TextConverter {
 public:
  TextConverter(TextCode from, TextCode to);
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;
  // Closes the system's conversion, where one is kept open.
  ~TextConverter();  // NOLINT(performance-trivially-destructible): not so where iconv is used

  // Appends text, converted, to out; false, with out as it was, when a byte sequence is no
  // character of `from` (a character cut off at the end included), or a character has no form
  // in `to`.
  bool convert(std::string_view text, std::string& out);

 private:
  TextCode from_;
  TextCode to_;
  // the system's conversion, where it keeps one open: not in the browser, which converts by tables
  [[maybe_unused]] void* handle_ = nullptr;
};

// The length of the UTF-8 character that begins at p, or 0 when none does (a byte that begins
// none, a character cut off, an overlong form, a surrogate, or past U+10FFFF).
std::size_t utf8CharLength(std::string_view text, std::size_t p);

// text converted from one encoding to the other; nothing where TextConverter::convert fails.
std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to);

}  // namespace dictsift
