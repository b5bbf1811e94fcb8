#pragma once

#include <string>

namespace dictsift {

// The mistakes that dictsift-check names: each one leaves dictsift failing, or doing something
// other than what the settings most likely meant.
enum class Mistake {
  SettingsByteOrderMark,  // config.dat begins with the UTF-8 byte order mark
  SettingsUtf16,          // config.dat is UTF-16 text
  WordForNumber,          // a word stands where a number belongs
  NumberCutShort,         // a number with more bytes glued to it
  NumberOutOfRange,       // a number past 32 signed bits
  MissingSetting,         // config.dat ends before a setting
  TokensOutOfOrder,       // a path that looks like a number, a number that looks like a path
  IgnoredToken,           // a token that is never read
  EmptyPattern,           // rule 100 without a pattern
  PatternUtf8,            // the pattern is UTF-8 text
  PatternNotEucJp,        // the pattern holds bytes that no EUC-JP text holds
  OutputIsDictionary,     // the output path names the dictionary
  OutputIsReport,         // the output path names report.euc
  OutputIsSettings,       // the output path names config.dat
  DictionaryMark,         // the dictionary begins with a byte order mark
  DictionaryUtf8,         // lines of the dictionary are UTF-8 text
  DictionaryNotEucJp,     // lines of the dictionary hold bytes that no EUC-JP text holds
  NoLinesOut,             // nothing is selected
  EveryLineOut,           // a rule meant to pick a subset picks every line
};

// One mistake found, and what dictsift-check says about it.
struct Finding {
  Mistake mistake;
  std::string text;
};

}  // namespace dictsift
