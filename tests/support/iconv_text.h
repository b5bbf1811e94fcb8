#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dictsift::support {

// text converted by glibc's iconv from one encoding to another, by iconv's names ("EUC-JP",
// "UTF-8", "UTF-16"), opened afresh so that a UTF-16 text is read by its own mark; nothing where
// iconv has no such conversion or stops at a byte.
std::optional<std::string> iconvText(std::string_view text, const char* from, const char* to);

}  // namespace dictsift::support
