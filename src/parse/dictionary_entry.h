#pragma once

#include <string_view>

namespace dictsift {

// One dictionary line and the fields split from it, as views of bytes that outlive the entry.
// A line without a reading in lenticular brackets has an empty headword and its first field in
// `reading`; a comment line fills `sourceLine` alone.
struct DictionaryEntry {
  std::string_view sourceLine;
  std::string_view headword;
  std::string_view reading;
  std::string_view gloss;

  friend bool operator==(const DictionaryEntry&, const DictionaryEntry&) = default;
};

}  // namespace dictsift
