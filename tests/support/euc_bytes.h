#pragma once

// EUC-JP byte sequences that the tests build dictionary lines from.

#include <string>

namespace dictsift::support {

// Makes one of the constants below. noexcept: each fits the string's inline buffer and so never
// allocates, and were it ever to throw, nothing could catch it before main() anyway.
inline std::string eucBytes(const char* bytes) noexcept {
  return bytes;
}

inline const std::string KAN = eucBytes("\xB4\xC1\xBB\xFA");           // a two-kanji headword
inline const std::string KANA = eucBytes("\xA4\xAB\xA4\xF3\xA4\xB8");  // its reading in hiragana
inline const std::string KANA2 = eucBytes("\xA4\xAB\xA4\xCA");         // another kana word
inline const std::string IS = eucBytes("\xA1\xA1");                    // ideographic space
inline const std::string O = eucBytes("\xA1\xDA");                     // left lenticular bracket
inline const std::string C = eucBytes("\xA1\xDB");                     // right lenticular bracket
inline const std::string LC = eucBytes("\xA1\xD6");                    // left corner bracket
inline const std::string RC = eucBytes("\xA1\xD7");                    // right corner bracket
inline const std::string RU = eucBytes("\xA4\xEB");                    // hiragana ru, a verb ending
inline const std::string U = eucBytes("\xA4\xA6");                     // hiragana u, a verb ending
inline const std::string I = eucBytes("\xA4\xA4");                     // hiragana i, adjectives end

}  // namespace dictsift::support
