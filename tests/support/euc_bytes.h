#pragma once

// EUC-JP byte sequences that the tests build dictionary lines from.

#include <string>

namespace dictsift::support {

inline const std::string KAN = "\xB4\xC1\xBB\xFA";           // a two-kanji headword
inline const std::string KANA = "\xA4\xAB\xA4\xF3\xA4\xB8";  // its reading in hiragana
inline const std::string KANA2 = "\xA4\xAB\xA4\xCA";         // another kana word
inline const std::string IS = "\xA1\xA1";                    // ideographic space
inline const std::string O = "\xA1\xDA";                     // left lenticular bracket
inline const std::string C = "\xA1\xDB";                     // right lenticular bracket
inline const std::string LC = "\xA1\xD6";                    // left corner bracket
inline const std::string RC = "\xA1\xD7";                    // right corner bracket
inline const std::string RU = "\xA4\xEB";                    // hiragana ru, a verb ending
inline const std::string U = "\xA4\xA6";                     // hiragana u, a verb ending
inline const std::string I = "\xA4\xA4";                     // hiragana i, the adjective ending

}  // namespace dictsift::support
