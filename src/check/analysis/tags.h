#pragma once

#include <string_view>

#include "parse/dictionary_entry.h"

// The marks that a dictionary's glosses carry: the codes in round brackets, such as "(v5k,vt)",
// "(adj-i)" or "(uk)", and "(P)" for a word in common use.
namespace dictsift {

// Calls each(code) for each item of each tag group of the gloss, in the order they stand, until
// it returns true; whether one did. A tag group stands in round brackets and holds only
// lowercase ASCII letters, digits, '-' and ',' ("(v5k,vt)", "(1)"); the items between its commas
// are its codes. False for a gloss without a group.
template <class Each>
bool anyTagCode(std::string_view gloss, Each each) {
  const auto isTagByte = [](char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
           byte == ',';
  };
  for (std::size_t open = gloss.find('('); open != std::string_view::npos;
       open = gloss.find('(', open + 1)) {
    std::size_t end = open + 1;
    while (end < gloss.size() && isTagByte(gloss[end])) ++end;
    if (end >= gloss.size() || gloss[end] != ')' || end == open + 1) continue;
    for (std::string_view group = gloss.substr(open + 1, end - open - 1);;) {
      const std::size_t comma = group.find(',');
      if (each(group.substr(0, comma))) return true;
      if (comma == std::string_view::npos) break;
      group.remove_prefix(comma + 1);
    }
  }
  return false;
}

// Whether a code marks a verb: "v" and a digit (v1, v1-s, v2a-s, v4r, v5k, v5aru, v5r-i ...), or
// vk, vn, vr, vs-c, vs-i, vs-s, vz or v-unspec. "vs" alone marks a noun that takes suru, and
// "vi" and "vt" only say how a verb takes an object: none of them is a verb's.
bool isVerbCode(std::string_view code);

// Whether a code marks an i-adjective: adj-i or adj-ix.
bool isAdjectiveCode(std::string_view code);

// Whether a code is one the check knows, and so one a card is tagged with: a verb's or an
// i-adjective's, vs, vi and vt, or one of how a word is used that a learner picks words by (uk,
// written in kana; col, colloquial; hon, honorific; hum, humble; pol, polite; sl, slang; arch,
// archaic; obs, obsolete ...). A sense's number ("1") is none.
bool isKnownCode(std::string_view code);

// Whether a field of a gloss, or a marker in brackets after a headword or a reading, marks a word
// in common use: "(P)", exactly.
inline bool isCommonMark(std::string_view field) {
  return field == "(P)";
}

// Whether an entry is marked as a word in common use: a field of its gloss is "(P)", or one of
// its headwords or readings carries the marker "(P)". False for a comment line.
bool isCommonEntry(const DictionaryEntry& entry);

}  // namespace dictsift
