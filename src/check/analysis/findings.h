#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "check/analysis/encoding.h"
#include "check/analysis/layout.h"
#include "check/text/gzip.h"
#include "check/words/said.h"
#include "driver/run_config.h"
#include "driver/run_plan.h"
#include "parse/byte_string.h"

// What the analysis finds: each mistake with the facts of the case, what is said of it, and its
// mend, a plan of actions that dictsift-check --fix carries out.
namespace dictsift {

// The encodings a text file may come in, as the check converts them.
enum class SourceEncoding { EucJp, Utf8, Utf16 };

// A converted copy of a file: `source`, unpacked first where `unpack` holds (gzip), in EUC-JP
// from `from` at `copy`, a name in the working folder, with each reading written as [READING] after
// the first field turned into 【READING】 when `brackets` holds, and the UTF-8 byte order mark left
// out when `dropMark` holds; where nothing changes, the file's bytes as they are. `reused` where a
// file at `copy` holds that very conversion already.
struct Conversion {
  ByteString source{};
  SourceEncoding from = SourceEncoding::EucJp;
  bool brackets = false;
  bool dropMark = false;
  ByteString copy{};
  bool reused = false;
  bool unpack = false;
};

// What a conversion met: the lines of the copy, and those it stops at.
struct ConversionTally {
  std::uint64_t lines = 0;  // lines of the copy, the last one counted whether or not it ends
  std::uint64_t stopLines = 0;
  std::vector<StopLine> firstStopLines;  // the first kStopLinesKept of them; line 0: no UTF-16
  // Of UTF-16 text, which the plan cannot read: how it writes its readings, as UTF-8
  LayoutTally layout{};
  UnpackFault unpack = UnpackFault::None;  // gzip data that is not unpacked whole: no copy is made
  bool whole() const { return stopLines == 0 && unpack == UnpackFault::None; }
};

// Why a mistake that --fix would mend gets no mend.
enum class NoMend {
  None,
  NoFreeName,        // every name it could write to is taken
  FolderRefuses,     // the folder lets no file be made in it
  NameTooLong,       // the name it would write to is too long for the file system
  NoEucJpForm,       // the text holds a character that EUC-JP cannot hold
  StopLines,         // lines that a conversion from UTF-8 into EUC-JP stops at: no copy is whole
  NotUtf16,          // UTF-16 text that is no UTF-16 throughout: no copy is whole
  CannotUnpack,      // gzip data that cannot be unpacked whole
  NotAscii,          // config.dat in UTF-16 holds more than ASCII: its names' encoding is unknown
  FindsNothing,      // the pattern in EUC-JP is in no gloss either
  SettingsLinked,    // config.dat is a link, which --fix does not write through
  SettingsLocked,    // config.dat may not be written
  SettingsTooLarge,  // config.dat is larger than settings ever are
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

// One thing that --fix does. In the order of a plan: the files it makes and the rename, then
// config.dat rewritten, so that a --fix cut short leaves config.dat naming what it named.
enum class ActionKind {
  WriteCopy,       // conversion.copy made, converted from conversion.source
  MakeLink,        // conversion.copy made a link to conversion.source, or a copy of it as it is
  RenameSettings,  // conversion.source, config.dat saved under another name, renamed config.dat
  RewriteSettings,
};

struct Action {
  ActionKind kind = ActionKind::WriteCopy;
  Conversion conversion{};
};

// What dictsift-check --fix does to mend a finding, decided as the finding is made: the files it
// makes, which config.dat then names, and config.dat's tokens or text rewritten; nothing, and
// why, where a mend is blocked.
struct Mend {
  std::vector<Action> actions{};
  std::vector<SettingsEdit> edits{};
  SettingsRecode recode = SettingsRecode::None;
  NoMend blocked = NoMend::None;
  ConversionTally tried{};  // where a copy is made: what converting the source met, tried first
  bool mends() const {
    return blocked == NoMend::None &&
           (!actions.empty() || !edits.empty() || recode != SettingsRecode::None);
  }
  // The copy that it writes or takes as it is, where it makes one.
  const Conversion* copy() const {
    for (const Action& action : actions) {
      if (action.kind == ActionKind::WriteCopy) return &action.conversion;
    }
    return nullptr;
  }
};

// A token that stands in the place of a setting of another kind.
struct TokenInPlace {
  Setting setting;  // the setting whose place it stands in
  ByteString word;
  std::optional<std::int32_t> numberMeant{};  // a word where a number belongs: the number meant
  TextSpan span{};                            // where config.dat holds it
};

// How a path with a space was written in config.dat.
enum class SpaceWritten {
  Bare,            // as it is: my dict.euc
  InQuotes,        // in quotes, as a shell takes it: "my dict.euc"
  AfterBackslash,  // the space after a backslash, as a shell takes it: my\ dict.euc
};

// One mistake found: the facts of the case that later judgements read, what is said of it and of
// its mend once every finding is made, and what follows from it, told as its notes.
struct Finding {
  Mistake mistake;
  Setting setting = Setting::InputPath;  // the setting it is about, where there is one
  ByteString word{};                     // that setting's token as config.dat holds it
  ByteString next{};                     // PathWithSpace: the token read after it
  ByteString joined{};  // PathWithSpace: the file that it and the words after it name together
  SpaceWritten spaceWritten = SpaceWritten::Bare;
  std::size_t numberLength = 0;        // NumberCutShort: the bytes of the number that is read
  std::vector<TokenInPlace> tokens{};  // WordForNumber, TokensOutOfOrder: each token in question
  // a file the run stops at; ReportIsInput: what report.euc is; WrittenToInput: which file it is
  FileRole file = FileRole::Settings;
  bool marked = false;                      // SettingsUtf16: the text begins with a byte order mark
  SpecialFile special = SpecialFile::None;  // InputLeftUnread: what the file is
  // OutputIsDictionary, ReportIsInput: the file that the dictionary was converted from; EmptyCopy:
  // the file it was meant as a copy of; FileCannotOpen of config.dat: a file beside it that was
  // meant as config.dat, saved under another name (config.dat.txt)
  ByteString original{};
  // FileCannotOpen of the dictionary: a file of a near name beside it; MissingSetting: the file
  // that is most likely the dictionary
  ByteString near{};
  ByteString line{};  // what to write in config.dat where --fix leaves it to the user
  Mend mend{};
  std::vector<Finding> notes{};
  Said said{};                 // what the check says of it
  std::vector<Said> mended{};  // what --fix does to mend it, or why it cannot
};

}  // namespace dictsift
