#pragma once

#include <string_view>

#include "parse/byte_string.h"
#include "parse/dictionary_entry.h"

namespace dictsift {

// The field that orders the entries; `None` gives every entry the empty key, so that they keep
// their input order.
enum class KeyField { Headword, Reading, Gloss, None };

// An entry as the parser yields it, with the key that orders it.
struct ParsedEntry {
  std::string_view key;
  DictionaryEntry entry;
};

// True for a comment line: its first byte is '#'. It is counted and kept like any other line, but
// not split into fields.
inline bool isCommentLine(std::string_view line) {
  return line.starts_with('#');
}

// Splits one dictionary line (without its line end) into headword, reading and gloss, and picks
// the key: the field that `key` names, and the empty text for KeyField::None and for a comment
// line. Never fails:
// every line, however malformed, yields one entry. The fields and the key are views of the line,
// but for a field with a corner bracket dropped inside it, which is no run of the line: that one
// is built in `built`, which the caller keeps from line to line. The result is valid as long as
// the line and until `built` is used again.
ParsedEntry parseEntryLine(std::string_view line, KeyField key, ByteString& built);

// The headword that parseEntryLine gives for line, found without reading the rest of the line
// once it is known whether a reading follows. Valid as long as the line and until `built` is
// used again.
std::string_view parseHeadword(std::string_view line, ByteString& built);

// Whether every field that parseEntryLine gives for line is a run of the line, told from its
// bytes alone: true when the line holds no corner bracket's bytes, wherever they fall. A text
// that a field holds is then in the line too.
bool fieldsAreRunsOf(std::string_view line);

}  // namespace dictsift
