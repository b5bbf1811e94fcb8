#pragma once

#include <span>
#include <string>
#include <string_view>

namespace dictsift {

// The mistakes that dictsift-check names: each one leaves dictsift failing, or doing something
// other than what the settings most likely meant. In the order the check reports them.
enum class Mistake {
  SettingsByteOrderMark,  // config.dat begins with the UTF-8 byte order mark
  SettingsUtf16,          // config.dat is UTF-16 text
  CommentInSettings,      // a token begins with '#'
  QuotedToken,            // a path or the pattern in quotes
  PathWithSpace,          // a path cut at a space: joined to the next token it names a file
  WordForNumber,          // a word stands where a number belongs
  NumberCutShort,         // a number with more bytes glued to it
  NumberOutOfRange,       // a number past 32 signed bits
  MissingSetting,         // config.dat ends before a setting
  TokensOutOfOrder,       // a path that looks like a number, a number that looks like a path
  IgnoredToken,           // a token that is never read
  EmptyPattern,           // rule 100 without a pattern
  PatternUtf8,            // the pattern is UTF-8 text
  PatternNotEucJp,        // the pattern holds bytes that no EUC-JP text holds
  OutputIsDash,           // the output path is '-'
  OutputIsDictionary,     // the output path names the dictionary
  OutputIsReport,         // the output path names report.euc
  OutputIsSettings,       // the output path names config.dat
  ReportIsInput,          // report.euc is the dictionary or config.dat, under another name
  DictionaryMark,         // the dictionary begins with a byte order mark
  DictionaryUtf8,         // lines of the dictionary are UTF-8 text
  DictionaryNotEucJp,     // lines of the dictionary hold bytes that no EUC-JP text holds
  PublishedLayout,        // the dictionary writes its readings as [READING]
  NoLinesOut,             // nothing is selected
  EveryLineOut,           // a rule meant to pick a subset picks every line
};

// What the check says of every mistake of a kind: a title, as the manual lists it, and the
// advice that follows what it says of the case at hand.
struct MistakeText {
  Mistake mistake;
  std::string_view title;
  std::string_view advice;  // empty where the case at hand says all
};

// Every mistake, one entry each, in the order of Mistake.
std::span<const MistakeText> mistakeTexts();
const MistakeText& mistakeText(Mistake mistake);

// One mistake found: what the check says of the case at hand, a command to copy on a line of its
// own (none when empty), and what to do after it, with a line of its own too.
struct Finding {
  Mistake mistake;
  std::string text;
  std::string command{};
  std::string then{};
  std::string thenLine{};
};

}  // namespace dictsift
