#pragma once

#include <cstdint>
#include <string_view>

#include "parse/byte_string.h"
#include "parse/dictionary_entry.h"

namespace dictsift {

// The values of keyField that name a field; any other value gives every entry the empty key.
inline constexpr std::int32_t kKeyHeadword = 0;
inline constexpr std::int32_t kKeyReading = 1;
inline constexpr std::int32_t kKeyGloss = 2;

// An entry as the parser yields it, with the key that orders it.
struct ParsedEntry {
  std::string_view key;
  DictionaryEntry entry;
};

// Splits one dictionary line (without its line end) into headword, reading and gloss, and picks
// the key: the headword for kKeyHeadword, the reading for kKeyReading, the gloss for kKeyGloss,
// the empty text for any other value and for a comment line (first byte '#'). Never fails:
// every line, however malformed, yields one entry. The fields and the key are views of the line,
// but for a field with a corner bracket dropped inside it, which is no run of the line: that one
// is built in `built`, which the caller keeps from line to line. The result is valid as long as
// the line and until `built` is used again.
ParsedEntry parseEntryLine(std::string_view line, std::int32_t keyField, ByteString& built);

}  // namespace dictsift
