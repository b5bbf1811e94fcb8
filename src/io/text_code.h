#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dictsift {

// The encodings that the program converts between, for people to read and type: the files are
// never converted.
enum class TextCode { EucJp, Utf8 };

// text converted from one encoding to the other; nothing when a byte sequence is no character of
// `from`, or a character has no form in `to`.
std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to);

}  // namespace dictsift
