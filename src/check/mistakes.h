#pragma once

#include <array>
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
  WrittenToPipe,          // the output or report.euc is a named pipe, which waits for a reader
  FileCannotOpen,         // the run stops at a file that it cannot open
  FileCannotRead,         // the run stops at a file that opens but cannot be read
  FileCannotWrite,        // the run stops at a file that a write or the close fails on
  MemoryRunsOut,          // the run stops for lack of memory
};

// What the check says of every mistake of a kind, in the manner of a compiler's diagnostic
// definitions: a title, as the manual lists it; what it says of the case, its facts named in
// braces ("{dictionary} is empty"), the first sentence or the one that the case's facts pick; the
// advice that follows where --fix does not mend it, and on Windows where that differs; whether a
// converted copy of the dictionary mends it, and whether it changes how every line of the
// dictionary reads (which --why names too).
struct MistakeText {
  Mistake mistake;
  std::string_view title;
  std::array<std::string_view, 4> sentences;
  std::string_view advice{};
  bool changesEveryLine = false;
  bool mendedByCopy = false;
  std::string_view windowsAdvice{};
};

// Every mistake, one entry each, in the order of Mistake.
std::span<const MistakeText> mistakeTexts();

const MistakeText& mistakeText(Mistake mistake);

// A token that stands in the place of a setting of another kind.
struct TokenInPlace {
  Setting setting;  // the setting whose place it stands in
  ByteString word;
  std::optional<std::int32_t> numberMeant{};  // a word where a number belongs: the number meant
  TextSpan span{};                            // where config.dat holds it
};

// The encodings a text file may come in, as the check converts them.
enum class SourceEncoding { EucJp, Utf8, Utf16 };

// A converted copy of the dictionary: `source` in EUC-JP from `from` at `copy`, a name in the
// working folder, with each reading written as [READING] after the first field turned into
// 【READING】 when `brackets` holds, and the UTF-8 byte order mark left out when `dropMark`
// holds. `reused` where a file at `copy` holds that very conversion already.
struct Conversion {
  ByteString source;
  SourceEncoding from = SourceEncoding::EucJp;
  bool brackets = false;
  bool dropMark = false;
  ByteString copy;
  bool reused = false;
};

// Why a mistake that --fix would mend gets no mend.
enum class NoMend {
  None,
  NoFreeName,        // every name it could write to is taken
  FolderRefuses,     // the folder lets no file be made in it
  NameTooLong,       // the name it would write to is too long for the file system
  NoEucJpForm,       // the text holds a character that EUC-JP cannot hold
  StopLines,         // lines that a conversion from UTF-8 into EUC-JP stops at: no copy is whole
  NotAscii,          // config.dat in UTF-16 holds more than ASCII: its names' encoding is unknown
  FindsNothing,      // the pattern in EUC-JP is in no gloss either
  SettingsLinked,    // config.dat is a link, which --fix does not write through
  SettingsLocked,    // config.dat may not be written
  SettingsTooLarge,  // config.dat is larger than settings ever are
};

// How a path with a space was written in config.dat.
enum class SpaceWritten {
  Bare,            // as it is: my dict.euc
  InQuotes,        // in quotes, as a shell takes it: "my dict.euc"
  AfterBackslash,  // the space after a backslash, as a shell takes it: my\ dict.euc
};

// A token of config.dat rewritten: the bytes at span become `bytes`.
struct SettingsEdit {
  TextSpan span;
  ByteString bytes;
};

// config.dat's text written again whole, where its encoding is the mistake.
enum class SettingsRecode {
  None,
  DropMark,   // without the UTF-8 byte order mark it begins with
  FromUtf16,  // UTF-16 text of ASCII characters as ASCII
};

// What dictsift-check --fix writes to mend a finding, decided as the finding is made: a copy of
// the dictionary or a link to it, which config.dat then names, and config.dat's tokens or text
// rewritten; nothing, and why, where a mend is blocked.
struct Mend {
  std::optional<Conversion> copy{};
  ByteString link{};        // a link at this free name in the working folder
  ByteString linkTarget{};  // the file that it leads to
  std::vector<SettingsEdit> edits{};
  SettingsRecode recode = SettingsRecode::None;
  NoMend blocked = NoMend::None;
  bool mends() const {
    return blocked == NoMend::None &&
           (copy || !link.empty() || !edits.empty() || recode != SettingsRecode::None);
  }
};

// One mistake found, with the facts of the case that the prediction does not hold already, and
// its mend; the fields that a kind of mistake does not use stay empty. Only the wording turns it
// into words.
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
  // EmptyCopy: the file it was meant as a copy of; FileCannotOpen of config.dat: a file beside it
  // that was meant as config.dat, saved under another name (config.dat.txt)
  ByteString original{};
  Mend mend{};
  std::vector<Finding> notes{};  // mistakes that follow from this one, told as its notes
};

}  // namespace dictsift
