#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/system/text_code.h"

namespace dictsift {

// Text converted by the program's own tables, exactly as glibc converts it, for a system whose C
// library converts EUC-JP otherwise: the browser's lacks code set 3 (JIS X 0212) and writes '*'
// for a character it cannot write, where glibc fails.

// How each code point of the Basic Multilingual Plane is written in EUC-JP: its bytes, up to
// three, in the low bits, and their number in the top byte; 0 where it has no form.
struct EucJpForms {
  std::vector<std::uint32_t> byCodePoint;
};

// The forms, from the tables: the first of the code sets that holds a code point gives it.
EucJpForms eucJpForms();

// Appends text, converted, to out; false, with out as it was, when a byte sequence is no
// character of `from` (a character cut off at the end included), or a character has no form in
// `to`, which is another encoding than `from`. UTF-16 is read in the byte order its mark gives,
// little-endian without one, and written little-endian after its mark, as glibc reads and writes
// it on a little-endian machine (WebAssembly is one).
bool convertByTable(const EucJpForms& forms, TextCode from, TextCode to, std::string_view text,
                    std::string& out);

}  // namespace dictsift
