#pragma once

#include "parse/byte_string.h"

namespace dictsift {

// One dictionary line and the fields split from it. A line without a reading in lenticular
// brackets has an empty headword and its first field in `reading`; a comment line fills
// `sourceLine` alone.
struct DictionaryEntry {
  ByteString sourceLine;
  ByteString headword;
  ByteString reading;
  ByteString gloss;

  friend bool operator==(const DictionaryEntry&, const DictionaryEntry&) = default;
};

}  // namespace dictsift
