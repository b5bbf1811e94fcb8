#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "parse/dictionary_entry.h"

namespace dictsift {

// An entry as the parser yields it, with the key that orders it. The fields and the key are views
// of the line, but for a field with a corner bracket dropped inside it, which is no run of the
// line: its bytes are built into `built`, which moves with the result and keeps its place.
struct ParsedEntry {
  std::string_view key;
  DictionaryEntry entry;
  std::unique_ptr<char[]> built;  // empty when every field is a run of the line
};

// Splits one dictionary line (without its line end) into headword, reading and gloss, and picks
// the key: the headword for keyField 0, the reading for 1, the gloss for 2, the empty text for
// any other value and for a comment line (first byte '#'). Never fails: every line, however
// malformed, yields one entry. The result is valid as long as the line.
ParsedEntry parseEntryLine(std::string_view line, std::int32_t keyField);

}  // namespace dictsift
