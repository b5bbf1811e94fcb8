#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "check/system/path_judgement.h"
#include "driver/run_config.h"
#include "driver/run_plan.h"
#include "parse/byte_string.h"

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
  WrittenToInput,         // the output or report.euc leads to dictsift's standard input
  ReportIsInput,          // report.euc is the dictionary or config.dat, under another name
  DictionaryMark,         // the dictionary begins with a byte order mark
  DictionaryUtf8,         // lines of the dictionary are UTF-8 text
  DictionaryNotEucJp,     // lines of the dictionary hold bytes that no EUC-JP text holds
  PublishedLayout,        // the dictionary writes its readings as [READING]
  EmptyCopy,              // the dictionary is empty, beside the file it was meant as a copy of
  NoLinesOut,             // nothing is selected
  EveryLineOut,           // a rule meant to pick a subset picks every line
  InputLeftUnread,        // config.dat or the dictionary is a named pipe or a device
  FileCannotOpen,         // the run stops at a file that it cannot open
  FileCannotRead,         // the run stops at a file that opens but cannot be read
  FileCannotWrite,        // the run stops at a file that a write or the close fails on
  MemoryRunsOut,          // the run stops for lack of memory
};

// What the check says of every mistake of a kind: a title, as the manual lists it, the advice
// that follows what it says of the case at hand, and whether it changes how every line of the
// dictionary reads (which --why names too).
struct MistakeText {
  Mistake mistake;
  std::string_view title;
  std::string_view advice;  // empty where the case at hand says all
  bool changesEveryLine = false;
};

// Every mistake, one entry each, in the order of Mistake.
std::span<const MistakeText> mistakeTexts();

// Whether a mistake of that kind is one of the dictionary's that a converted copy mends: its
// byte order mark, its encoding, its layout.
bool isMendedByCopy(Mistake mistake);
const MistakeText& mistakeText(Mistake mistake);

// A token that stands in the place of a setting of another kind.
struct TokenInPlace {
  Setting setting;  // the setting whose place it stands in
  ByteString word;
  std::optional<std::int32_t> numberMeant{};  // a word where a number belongs: the number meant
};

// The encodings a text file may come in, as the check converts them.
enum class SourceEncoding { EucJp, Utf8, Utf16 };

// A converted copy of a file that mends a mistake: `source` in EUC-JP from `from` at `copy`,
// with each reading written as [READING] after the first field turned into 【READING】 when
// `brackets` holds, and the UTF-8 byte order mark left out when `dropMark` holds. `part` is where
// the command writes first where it must, a name found free like the copy's. A copy named as
// its source takes the source's place once it is whole.
struct Conversion {
  ByteString source;
  SourceEncoding from = SourceEncoding::EucJp;
  bool brackets = false;
  bool dropMark = false;
  ByteString copy;
  ByteString part;
};

// config.dat written again: the settings it then holds, and the free name it is written to
// first.
struct NewSettings {
  RunConfig config;
  ByteString part;
};

// Why a mistake that a command would mend gets none.
enum class NoMend {
  None,
  NoFreeName,     // every name the command could write to is taken
  FolderRefuses,  // the folder lets no file be made in it
  NameTooLong,    // the name it would write to is too long for the file system
  NoEucJpForm,    // the text holds a character that EUC-JP cannot hold
  NameNotCopied,  // the file's name cannot be written in a command (it ends in a line feed, or
                  // on Windows it is not plain ASCII)
  StopLines,      // lines that a conversion from UTF-8 into EUC-JP stops at: no copy is whole
  TooLong,        // the settings to write are longer than a command is worth printing
};

// How a path with a space was written in config.dat.
enum class SpaceWritten {
  Bare,            // as it is: my dict.euc
  InQuotes,        // in quotes, as a shell takes it: "my dict.euc"
  AfterBackslash,  // the space after a backslash, as a shell takes it: my\ dict.euc
};

// One mistake found, with the facts of the case that the prediction does not hold already;
// the fields that a kind of mistake does not use stay empty. Only the wording turns it into words.
struct Finding {
  Mistake mistake;
  Setting setting = Setting::InputPath;  // the setting it is about, where there is one
  ByteString word{};                     // that setting's token as config.dat holds it
  ByteString next{};                     // PathWithSpace: the token read after it
  ByteString joined{};  // PathWithSpace: the file that it and the words after it name together
  SpaceWritten spaceWritten = SpaceWritten::Bare;  // PathWithSpace: how the space was written
  std::size_t numberLength = 0;        // NumberCutShort: the bytes of the number that is read
  std::vector<TokenInPlace> tokens{};  // WordForNumber, TokensOutOfOrder: each token in question
  // a file the run stops at; ReportIsInput: what report.euc is; WrittenToInput: which file it is
  FileRole file = FileRole::Settings;
  bool marked = false;                      // SettingsUtf16: the text begins with a byte order mark
  SpecialFile special = SpecialFile::None;  // InputLeftUnread: what the file is
  std::optional<Conversion> conversion{};   // the copy that mends it, where one does
  std::optional<NewSettings> settings{};    // what config.dat then holds, where that changes
  ByteString linkName{};                    // PathWithSpace: a free name for a link to the file
  // EmptyCopy: the file it was meant as a copy of; FileCannotOpen of config.dat: a file beside it
  // that was meant as config.dat, saved under another name (config.dat.txt)
  ByteString original{};
  NoMend noMend = NoMend::None;  // why a command that would mend it is not given
};

}  // namespace dictsift
