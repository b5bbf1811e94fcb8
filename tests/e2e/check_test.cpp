// dictsift-check against dictsift, end to end: in the same kind of folder, the check's answer
// must agree with what dictsift then does there, and the check must leave the folder exactly as
// it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check/analysis/prediction.h"
#include "check/answer/answer.h"
#include "check/system/disk_folder.h"
#include "check/text/text_code.h"
#include "check/words/render.h"
#include "support/files.h"
#include "support/raw_control.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

using M = Mistake;
using namespace std::string_literals;
using namespace std::string_view_literals;
namespace fs = std::filesystem;

// One entry under a folder as far as a run can change it: its kind, bytes or link target,
// permissions and modification time.
struct EntryState {
  char kind = '?';
  std::string content;
  unsigned mode = 0;
  std::int64_t modifiedNs = 0;
  friend bool operator==(const EntryState&, const EntryState&) = default;
};

using Snapshot = std::map<std::string, EntryState>;

// Every entry under dir, links not followed.
Snapshot snapshot(const fs::path& dir) {
  Snapshot entries;
  for (const auto& item : fs::recursive_directory_iterator(dir)) {
    struct stat status {};
    if (lstat(item.path().c_str(), &status) != 0) continue;
    EntryState state;
    state.mode = status.st_mode;
    state.modifiedNs = status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    if (S_ISLNK(status.st_mode)) {
      state.kind = 'l';
      state.content = fs::read_symlink(item.path()).string();
    } else if (S_ISREG(status.st_mode)) {
      state.kind = 'f';
      state.content = support::readFile(item.path()).value_or("<unreadable>");
    } else if (S_ISDIR(status.st_mode)) {
      state.kind = 'd';
    }
    entries[item.path().lexically_relative(dir).string()] = state;
  }
  return entries;
}

// The names whose entries differ, folders left out: a folder changes with what is made in it.
std::set<std::string> changedFiles(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> changed;
  for (const Snapshot* side : {&before, &after}) {
    for (const auto& [name, state] : *side) {
      const auto other = (side == &before ? after : before).find(name);
      const bool differs =
          other == (side == &before ? after : before).end() || !(other->second == state);
      if (differs && state.kind != 'd') changed.insert(name);
    }
  }
  return changed;
}

// Text with its wrapped lines joined: a line break and the indent after it read as one space.
std::string unwrapped(const std::string& text) {
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      joined += text[i];
      continue;
    }
    std::size_t next = i + 1;
    while (next < text.size() && text[next] == ' ') ++next;
    joined += next > i + 1 ? ' ' : '\n';
    i = next - 1;
  }
  return joined;
}

// What dictsift-check answered, as far as the tests compare it with a run.
struct CheckAnswer {
  support::ToolRun run;
  std::set<std::string> changes;  // the files in the folder that the run creates or writes over
  std::optional<std::uint64_t> linesIn;
  std::optional<std::uint64_t> linesOut;
  std::string
      output;  // the output file, when the run creates or empties it and nothing replaces it
};

// The number after the first label in text.
std::optional<std::uint64_t> numberAfter(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return std::nullopt;
  return std::stoull(text.substr(at + label.size()));
}

// The file that a line of the Files section names as changed, relative to dir; empty when the
// file is not changed or lies outside dir.
std::string changedFileOf(const std::string& line, const fs::path& dir) {
  const std::size_t colon = line.find(": ");
  if (line.size() < 14 || colon == std::string::npos) return "";
  std::string path = line.substr(14, colon - 14);
  const std::string fate = line.substr(colon + 2);
  if (!fate.starts_with("created") && !fate.starts_with("emptied") &&
      !fate.starts_with("replaced")) {
    return "";
  }
  if (const std::size_t at = fate.find("(at "); at != std::string::npos) {
    path = fate.substr(at + 4, fate.find(',', at) - at - 4);
  }
  const fs::path place = fs::weakly_canonical(dir / path);
  const fs::path relative = place.lexically_relative(fs::weakly_canonical(dir));
  return relative.empty() || relative.string().starts_with("..") ? "" : relative.string();
}

CheckAnswer answerOf(const support::ToolRun& run, const fs::path& dir) {
  CheckAnswer answer{
      run, {}, numberAfter(run.out, "Lines In: "), numberAfter(run.out, "Lines Out: "), {}};
  std::istringstream lines(run.out.substr(run.out.find("Files, in the order")));
  std::string line;
  std::getline(lines, line);
  bool replaced = false;
  while (std::getline(lines, line) && line.starts_with("  ")) {
    if (std::string name = changedFileOf(line, dir); !name.empty()) answer.changes.insert(name);
    if (line.starts_with("  output") && (line.find(": created, then") != std::string::npos ||
                                         line.find(": emptied, then") != std::string::npos)) {
      answer.output = changedFileOf(line, dir);
    }
    replaced = replaced || line.find("replaced") != std::string::npos;
  }
  if (replaced) answer.output.clear();
  return answer;
}

struct Case {
  const char* what;
  std::optional<std::string> config;                   // config.dat's bytes; none when missing
  std::function<void(const support::TempDir&)> setUp;  // files beside the example dictionary
  int status;  // dictsift's; -1 where it depends on the user (root or not), kWaits where it waits
  std::vector<std::string> phrases;              // what the check must say
  std::optional<std::vector<Mistake>> mistakes;  // what it names; none where it depends on the user
};

void noSetUp(const support::TempDir&) {}

// dictsift would wait for a writer: it is not run.
constexpr int kWaits = -2;

std::function<void(const support::TempDir&)> pipeAt(const std::string& name) {
  return [=](const support::TempDir& dir) { ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0); };
}

std::optional<std::vector<Mistake>> named(std::initializer_list<Mistake> kinds) {
  return std::vector<Mistake>(kinds);
}

void writeOldFiles(const support::TempDir& dir) {
  dir.write("out.euc", "old output\n");
  dir.write("report.euc", "old report\n");
}

void makeFolder(const support::TempDir& dir) {
  fs::create_directory(dir / "folder");
}

std::function<void(const support::TempDir&)> linkAt(const std::string& name,
                                                    const std::string& target) {
  return [=](const support::TempDir& dir) { fs::create_symlink(target, dir / name); };
}

std::function<void(const support::TempDir&)> fileAt(const std::string& name,
                                                    std::string_view bytes) {
  return [=](const support::TempDir& dir) { dir.write(name, bytes); };
}

// A dictionary of a UTF-8 verb and an ASCII line, a line in Shift_JIS, and two i-adjectives.
constexpr std::string_view kUtf8Dictionary =
    "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B "
    "\xE3\x80\x90\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B\xE3\x80\x91"
    " /(v1,vt) to eat/\nno kana here\n";
constexpr std::string_view kShiftJisLine =
    "\x90\x85 \x81\x79\x82\xDD\x82\xB8\x81\x7A /(n) water/\n";
constexpr std::string_view kAdjectives =
    "\xC0\xD6\xA4\xA4 \xA1\xDA\xA4\xA2\xA4\xAB\xA4\xA4\xA1\xDB /red/\n"
    "\xC7\xF2\xA4\xA4 \xA1\xDA\xA4\xB7\xA4\xED\xA4\xA4\xA1\xDB /white/\n";

std::vector<Case> cases() {
  return {
      {"a run that completes",
       "dictionary.euc out.euc 0 1",
       writeOldFiles,
       0,
       {"Lines In: 40", "Lines Out: 16", "No mistake found", "out.euc: emptied, then 16 lines"},
       named({})},
      {"no config.dat",
       std::nullopt,
       writeOldFiles,
       1,
       {"config.dat: No such file or directory", "report.euc is not touched"},
       named({M::FileCannotOpen})},
      {"config.dat saved as config.dat.txt",
       std::nullopt,
       fileAt("config.dat.txt", "dictionary.euc out.euc 0 1"),
       1,
       {"config.dat: No such file or directory", "config.dat.txt is there: an editor added .txt",
        "dictsift-check --fix renames it to config.dat."},
       named({M::FileCannotOpen})},
      {"config.dat is a folder",
       std::nullopt,
       [](const support::TempDir& dir) { fs::create_directory(dir / "config.dat"); },
       1,
       {"config.dat: Is a directory"},
       named({M::FileCannotRead})},
      {"empty config.dat",
       "",
       writeOldFiles,
       1,
       {"config.dat names no dictionary"},
       named({M::MissingSetting, M::FileCannotOpen})},
      {"missing dictionary",
       "missing.euc out.euc 0 0",
       writeOldFiles,
       1,
       {"missing.euc: No such file or directory"},
       named({M::FileCannotOpen})},
      {"dictionary is a folder",
       "folder out.euc 0 0",
       makeFolder,
       1,
       {"folder: Is a directory"},
       named({M::FileCannotRead})},
      {"dictionary path with a 00 byte",
       "dictionary.euc\0x out.euc 0 0"s,
       noSetUp,
       1,
       {"00 byte"},
       named({M::FileCannotOpen})},
      {"no output path",
       "dictionary.euc",
       writeOldFiles,
       1,
       {"config.dat names no output file"},
       named({M::MissingSetting, M::FileCannotOpen})},
      {"output is a folder",
       "dictionary.euc folder 0 0",
       makeFolder,
       1,
       {"folder: Is a directory"},
       named({M::FileCannotOpen})},
      {"output in a missing folder",
       "dictionary.euc missing/out.euc 0 0",
       noSetUp,
       1,
       {"missing/out.euc: No such file or directory"},
       named({M::FileCannotOpen})},
      {"output path with a 00 byte",
       "dictionary.euc out.euc\0x 0 0"s,
       writeOldFiles,
       1,
       {"00 byte"},
       named({M::FileCannotOpen})},
      {"output on a full device",
       "dictionary.euc /dev/full 0 0",
       writeOldFiles,
       1,
       {"/dev/full: No space left on device"},
       named({M::FileCannotWrite})},
      {"nothing to write to a full device",
       "dictionary.euc /dev/full 0 100 nowhere",
       noSetUp,
       0,
       {"Lines Out: 0"},
       named({M::NoLinesOut})},
      {"output to the standard output",
       "dictionary.euc /dev/stdout 0 1",
       writeOldFiles,
       0,
       {"/dev/stdout: written to, 16 lines on dictsift's own standard output"},
       named({})},
      {"output through a link to the standard output",
       "dictionary.euc out.euc 0 1",
       linkAt("out.euc", "/dev/stdout"),
       0,
       {"out.euc: written to, 16 lines on dictsift's own standard output"},
       named({})},
      {"output to a device",
       "dictionary.euc /dev/null 0 1",
       noSetUp,
       0,
       {"/dev/null: written to, 16 lines (a device"},
       named({})},
      {"output through a link to a full device",
       "dictionary.euc full.euc 0 1",
       linkAt("full.euc", "/dev/full"),
       1,
       {"full.euc: No space left on device"},
       named({M::FileCannotWrite})},
      {"output through a link that leads nowhere",
       "dictionary.euc link.euc 0 1",
       linkAt("link.euc", "made.euc"),
       0,
       {"where the link leads"},
       named({})},
      {"output through a link into a missing folder",
       "dictionary.euc link.euc 0 1",
       linkAt("link.euc", "missing/made.euc"),
       1,
       {"link.euc: No such file or directory"},
       named({M::FileCannotOpen})},
      {"report.euc through a link that leads nowhere",
       "dictionary.euc out.euc 0 1",
       linkAt("report.euc", "made.euc"),
       0,
       {"report.euc: created, holding the report (at made.euc"},
       named({})},
      {"report.euc is a folder",
       "dictionary.euc out.euc 0 1",
       [](const support::TempDir& dir) { fs::create_directory(dir / "report.euc"); },
       1,
       {"report.euc: Is a directory", "Lines Out: 16"},
       named({M::FileCannotOpen})},
      {"report.euc on a full device",
       "dictionary.euc out.euc 0 1",
       linkAt("report.euc", "/dev/full"),
       1,
       {"report.euc: No space left on device"},
       named({M::FileCannotWrite})},
      {"read-only output",
       "dictionary.euc out.euc 0 0",
       [](const support::TempDir& dir) {
         writeOldFiles(dir);
         fs::permissions(dir / "out.euc", fs::perms::owner_read);
       },
       -1,
       {},
       std::nullopt},
      {"read-only folder for the output",
       "dictionary.euc ro/out.euc 0 0",
       [](const support::TempDir& dir) {
         fs::create_directory(dir / "ro");
         fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
       },
       -1,
       {},
       std::nullopt},
      // The mistakes that dictsift itself cannot tell about.
      {"byte order mark",
       "\xEF\xBB\xBF"s + "dictionary.euc out.euc 0 1",
       writeOldFiles,
       1,
       {"byte order mark", "\\xEF\\xBB\\xBFdictionary.euc: No such file or directory"},
       named({M::SettingsByteOrderMark, M::FileCannotOpen})},
      {"UTF-16",
       "\xFF\xFE"s + "d\0i\0c\0t\0 \0o\0u\0t\0 \0"s,
       noSetUp,
       1,
       {"UTF-16"},
       named({M::SettingsUtf16, M::FileCannotOpen})},
      {"UTF-16 without a mark",
       "d\0i\0c\0t\0 \0o\0u\0t\0 \0"s,
       noSetUp,
       1,
       {"UTF-16"},
       named({M::SettingsUtf16, M::FileCannotOpen})},
      {"a word where a number belongs",
       "dictionary.euc out.euc reading verbs",
       noSetUp,
       0,
       {"'reading' stands where the key field belongs", "reads as 0", "no later token is read",
        "write 1", "Lines Out: 40"},
       named({M::WordForNumber})},
      {"tokens out of order",
       "dictionary.euc 0 1 out.euc",
       noSetUp,
       0,
       {"out of order", "the output path '0' looks like a number",
        "'out.euc', where the select mode belongs, looks like a path"},
       named({M::WordForNumber, M::TokensOutOfOrder})},
      {"a number cut short",
       "dictionary.euc out.euc 1x 2",
       noSetUp,
       0,
       {"the number ends before 'x'", "reads as 1",
        "next token is read from 'x' on. A number is decimal digits with an optional sign: no "
        "other base, no grouping. + 'x' stands where the select mode belongs"},
       named({M::NumberCutShort, M::WordForNumber})},
      {"a number out of range",
       "dictionary.euc out.euc 0 99999999999",
       noSetUp,
       0,
       {"outside -2147483648 to 2147483647"},
       named({M::NumberOutOfRange})},
      {"no select mode",
       "dictionary.euc out.euc 1",
       noSetUp,
       0,
       {"config.dat ends before the select mode"},
       named({M::MissingSetting})},
      {"a token never read",
       "dictionary.euc out.euc 0 2 water",
       noSetUp,
       0,
       {"'water' after the select mode is never read"},
       named({M::IgnoredToken})},
      {"rule 100 without a pattern",
       "dictionary.euc out.euc 0 100",
       noSetUp,
       0,
       {"no pattern after it"},
       named({M::EmptyPattern})},
      {"a UTF-8 dictionary",
       "utf8.euc out.euc 0 1",
       fileAt("utf8.euc", kUtf8Dictionary),
       0,
       {"utf8.euc looks like UTF-8, not EUC-JP: of the 2 lines checked, 1 is UTF-8 text",
        "Lines Out: 0"},
       named({M::DictionaryUtf8, M::NoLinesOut})},
      {"a UTF-16 dictionary",
       "utf16.euc out.euc 0 0",
       fileAt("utf16.euc", "\xFF\xFEk\0 \0v\0\n\0"sv),
       0,
       {"utf16.euc begins with ff fe or fe ff, the byte order mark of UTF-16 text"},
       named({M::DictionaryMark, M::DictionaryNotEucJp})},
      {"a dictionary with a byte order mark",
       "bom.euc out.euc 0 0",
       fileAt("bom.euc", "\xEF\xBB\xBF# comment\n"),
       0,
       {"bom.euc begins with a UTF-8 byte order mark",
        "is none. dictsift-check --fix writes a "
        "converted copy, bom.converted.euc, and names it in config.dat.",
        "bom.converted.euc out.euc 0 0"},
       named({M::DictionaryMark})},
      {"bytes that no EUC-JP text holds",
       "sjis.euc out.euc 0 0",
       fileAt("sjis.euc", kShiftJisLine),
       0,
       {"of the 1 line checked, 1 holds bytes that no EUC-JP text holds", "line 1, byte 1"},
       named({M::DictionaryNotEucJp})},
      {"a UTF-8 pattern",
       "dictionary.euc out.euc 2 100 \xE6\xB0\xB4",
       noSetUp,
       0,
       {"(bytes e6 b0 b4) is UTF-8 text, not EUC-JP", "Lines Out: 0"},
       named({M::PatternUtf8, M::NoLinesOut})},
      {"output names the dictionary",
       "dictionary.euc dictionary.euc 0 1",
       noSetUp,
       0,
       {"dictionary.euc will be replaced", "dictionary.euc: replaced",
        "dictsift would end with status 0: the run completes, but the dictionary is replaced by "
        "the selected lines.\ndictsift-check ends with status 3: it names a mistake above."},
       named({M::OutputIsDictionary})},
      {"output names the file that the dictionary was converted from",
       "dictionary.euc marked.euc 0 1",
       [](const support::TempDir& dir) {
         dir.write("marked.euc", "\xEF\xBB\xBF" + dir.read("dictionary.euc").value());
       },
       0,
       {"The output path names marked.euc, the file that the dictionary dictionary.euc was "
        "converted from",
        "marked.euc: replaced: emptied", "dictsift-check --fix names verbs.euc as the output",
        "the run completes, but the file the dictionary was converted from is replaced"},
       named({M::OutputIsDictionary})},
      {"report.euc the file that the dictionary was converted from",
       "dictionary.euc out.euc 0 1",
       [](const support::TempDir& dir) {
         dir.write("report.euc", "\xEF\xBB\xBF" + dir.read("dictionary.euc").value());
       },
       0,
       {"report.euc is the file that the dictionary dictionary.euc was converted from",
        "report.euc: replaced by the report"},
       named({M::ReportIsInput})},
      {"output names the dictionary by another name",
       "dictionary.euc ./dictionary.euc 0 1",
       noSetUp,
       0,
       {"will be replaced"},
       named({M::OutputIsDictionary})},
      {"output names report.euc",
       "dictionary.euc report.euc 0 1",
       writeOldFiles,
       0,
       {"names report.euc", "replaced by the report"},
       named({M::OutputIsReport})},
      {"output names report.euc, none there yet",
       "dictionary.euc report.euc 0 1",
       noSetUp,
       0,
       {"report.euc: created, then 16 lines written", "report.euc: replaced by the report"},
       named({M::OutputIsReport})},
      {"report.euc a link to where the output goes, neither there yet",
       "dictionary.euc out.euc 0 1",
       linkAt("report.euc", "out.euc"),
       0,
       {"names report.euc", "report.euc: replaced by the report (at out.euc"},
       named({M::OutputIsReport})},
      {"the output a link to where report.euc goes, neither there yet",
       "dictionary.euc link.euc 0 1",
       linkAt("link.euc", "report.euc"),
       0,
       {"names report.euc", "report.euc: replaced by the report"},
       named({M::OutputIsReport})},
      {"the dictionary a named pipe",
       "pipe.euc out.euc 0 1",
       pipeAt("pipe.euc"),
       kWaits,
       {"pipe.euc: a named pipe, left unread", "cannot tell how dictsift would end"},
       named({M::InputLeftUnread})},
      {"config.dat a named pipe",
       std::nullopt,
       pipeAt("config.dat"),
       kWaits,
       {"config.dat is a named pipe: dictsift waits"},
       named({M::InputLeftUnread})},
      {"report.euc and the output links to files that are there, elsewhere",
       "dictionary.euc out.euc 0 1",
       [](const support::TempDir& dir) {
         fs::create_directory(dir / "kept");
         dir.write("kept/notes.txt", "notes\n");
         dir.write("kept/list.txt", "list\n");
         fs::create_symlink("kept/notes.txt", dir / "report.euc");
         fs::create_symlink("kept/list.txt", dir / "out.euc");
       },
       0,
       {"report.euc: emptied, then the report written (at kept/notes.txt, where the link leads)",
        "out.euc: emptied, then 16 lines written (at kept/list.txt, where the link leads)"},
       named({})},
      {"the output a named pipe",
       "dictionary.euc pipe.out 0 1",
       pipeAt("pipe.out"),
       kWaits,
       {"The output path pipe.out is a named pipe: dictsift waits until something opens it",
        "cannot tell how dictsift would end"},
       named({M::WrittenToPipe})},
      {"report.euc a named pipe",
       "dictionary.euc out.euc 0 1",
       pipeAt("report.euc"),
       kWaits,
       {"report.euc is a named pipe: dictsift waits"},
       named({M::WrittenToPipe})},
      {"the dictionary a device",
       "/dev/null out.euc 0 0",
       noSetUp,
       0,
       {"/dev/null is a device"},
       named({M::InputLeftUnread})},
      {"output names config.dat",
       "dictionary.euc config.dat 0 1",
       noSetUp,
       0,
       {"names config.dat", "config.dat: replaced"},
       named({M::OutputIsSettings})},
      {"output leads to the standard input",
       "dictionary.euc /dev/stdin 0 1",
       noSetUp,
       0,
       {"The output path /dev/stdin leads to dictsift's standard input",
        "For the standard output write /dev/stdout"},
       named({M::WrittenToInput})},
      {"output leads to the standard input through .. after a link",
       "dictionary.euc /dev/fd/../fd/0 0 1",
       noSetUp,
       0,
       {"The output path /dev/fd/../fd/0 leads to dictsift's standard input"},
       named({M::WrittenToInput})},
      {"output another descriptor of the process",
       "dictionary.euc /dev/fd/7 0 1",
       noSetUp,
       1,
       {"The output file /dev/fd/7 cannot be opened for writing: No such file or directory"},
       named({M::FileCannotOpen})},
      {"report.euc a link to the standard input",
       "dictionary.euc out.euc 0 1",
       linkAt("report.euc", "/dev/fd/0"),
       0,
       {"report.euc: written to, the report into dictsift's own standard input",
        "report.euc leads to dictsift's standard input", "remove that link"},
       named({M::WrittenToInput})},
      {"report.euc is the dictionary",
       "dictionary.euc out.euc 0 1",
       linkAt("report.euc", "dictionary.euc"),
       0,
       {"report.euc is the dictionary, dictionary.euc: the run reads it, then writes its report "
        "over it"},
       named({M::ReportIsInput})},
      {"report.euc is config.dat",
       "dictionary.euc out.euc 0 1",
       linkAt("report.euc", "config.dat"),
       0,
       {"report.euc is config.dat: the run reads it"},
       named({M::ReportIsInput})},
      {"nothing selected",
       "dictionary.euc out.euc 0 100 nowhere",
       noSetUp,
       0,
       {"Lines Out: 0: no entry passes rule 100 (glosses holding 'nowhere')"},
       named({M::NoLinesOut})},
      {"every line selected by a rule for a part",
       "adjectives.euc out.euc 1 2",
       fileAt("adjectives.euc", kAdjectives),
       0,
       {"Lines Out equals Lines In (2): every line passes rule 2 (i-adjectives)"},
       named({M::EveryLineOut})},
      // Slips named by their cause.
      {"a path with a space in it",
       "my dict.euc out.euc 0 1",
       [](const support::TempDir& dir) {
         dir.write("my dict.euc", support::readFile(dir / "dictionary.euc").value());
       },
       1,
       {"the input path reads as 'my' and 'dict.euc' as the next setting",
        "but 'my dict.euc' is a file",
        "dictsift-check --fix makes my-dict.euc, a link to it, and names it in config.dat.",
        "my-dict.euc out.euc 0 1", "config.dat. + 'out.euc' stands where the key field",
        " + The dictionary my cannot be opened"},
       named({M::PathWithSpace, M::WordForNumber, M::TokensOutOfOrder, M::FileCannotOpen})},
      {"a path with a space, in quotes as a shell takes it",
       "\"my dict.euc\" out.euc 0 1",
       [](const support::TempDir& dir) {
         dir.write("my dict.euc", support::readFile(dir / "dictionary.euc").value());
       },
       1,
       {"'my dict.euc' is a file", "dictsift takes them as part of the path",
        "dictsift-check --fix makes my-dict.euc, a link to it", "my-dict.euc out.euc 0 1"},
       named({M::PathWithSpace, M::WordForNumber, M::TokensOutOfOrder, M::FileCannotOpen})},
      {"a comment in config.dat",
       "# my settings\ndictionary.euc out.euc 0 1",
       noSetUp,
       1,
       {"'#' begins with #, and dictsift reads it as the input path", "has no comments"},
       named({M::CommentInSettings, M::WordForNumber, M::TokensOutOfOrder, M::FileCannotOpen})},
      {"a path in quotes",
       "\"dictionary.euc\" out.euc 0 1",
       noSetUp,
       1,
       {"the input path '\"dictionary.euc\"' is in quotes"},
       named({M::QuotedToken, M::FileCannotOpen})},
      {"- as the output",
       "dictionary.euc - 0 1",
       noSetUp,
       0,
       {"dictsift writes to a file named '-'", "write /dev/stdout"},
       named({M::OutputIsDash})},
      {"words where both numbers belong",
       "dictionary.euc out.euc headword verbs",
       noSetUp,
       0,
       {"'headword' stands where the key field belongs (for 'headword' write 0), and 'verbs' "
        "stands where the select mode belongs (for 'verbs' write 1)"},
       named({M::WordForNumber})},
      {"empty dictionary",
       "empty.euc out.euc 0 0",
       fileAt("empty.euc", ""),
       0,
       {"Lines In: 0: the dictionary holds no line"},
       named({M::NoLinesOut})},
      {"a pattern that is not EUC-JP text",
       "dictionary.euc out.euc 2 100 \x90\x85",
       noSetUp,
       0,
       {"The pattern '\\x90\\x85' (bytes 90 85) holds bytes that no EUC-JP text holds"},
       named({M::PatternNotEucJp, M::NoLinesOut})},
      {"a dictionary as it is published",
       "edict verbs.euc 0 1",
       fileAt("edict", "\xBF\xA9\xA4\xD9\xA4\xEB [\xA4\xBF\xA4\xD9\xA4\xEB] /(v1,vt) to eat/\n"),
       0,
       {"edict is laid out as dictionaries are published",
        "dictsift-check --fix writes a converted copy, edict.euc, and names it in config.dat.",
        "config-old.dat, and writes config.dat as:\n edict.euc verbs.euc 0 1\n"},
       named({M::PublishedLayout, M::NoLinesOut})},
      {"an empty copy beside its original",
       "edict.euc verbs.euc 0 1",
       [](const support::TempDir& dir) {
         dir.write("edict", "\xBF\xA9\xA4\xD9\xA4\xEB [\xA4\xBF\xA4\xD9\xA4\xEB] /(v1,vt) eat/\n");
         dir.write("edict.euc", "");
       },
       0,
       {"edict.euc is empty, and edict beside it is not",
        "dictsift-check --fix names edict in config.dat again, then converts it."},
       named({M::EmptyCopy, M::NoLinesOut})},
  };
}

// A folder with the example dictionary, config.dat when the case has one, and the case's files.
void setUpFolder(const support::TempDir& folder, const Case& c) {
  folder.write("dictionary.euc",
               support::readFile(DICTSIFT_EXAMPLES_DIR "/dictionary.euc").value());
  if (c.config) folder.write("config.dat", *c.config);
  c.setUp(folder);
}

// The kinds of mistake that the check names in a folder, found by its own prediction.
std::vector<Mistake> mistakesNamedIn(const fs::path& folder) {
  const support::EnteredFolder entered(folder);
  const Prediction prediction = predictRun(DiskFolder{});
  std::vector<Mistake> kinds;
  for (const Finding& finding : prediction.findings) {
    kinds.push_back(finding.mistake);
    for (const Finding& note : finding.notes) kinds.push_back(note.mistake);
  }
  return kinds;
}

// The check's status as a gate: the run's own when it fails, 3 when it completes but a mistake
// is named, 0 only when it completes and nothing is.
// The lines that the check prints on lines of their own: config.dat's new text, commands.
std::vector<std::string> printedLines(const std::string& text) {
  std::vector<std::string> printed;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("      ")) printed.push_back(line.substr(6));
  }
  return printed;
}

// The answer for the folder on a POSIX display and on the Windows one prints no command to paste
// but the check's own and dictsift's: no sed, iconv, printf to a file, ln, mv, rm, copy, ren or
// echo, on any line; and every sentence has all its facts.
void expectNoCommandToPaste(const fs::path& folder) {
  const support::EnteredFolder entered(folder);
  const Prediction prediction = predictRun(DiskFolder{});
  for (const Display& display : {Display{true, true, ""}, Display{true, false, ""}}) {
    const std::string text = answerText(prediction, ".", display);
    for (const std::string_view command :
         {" sed ", " iconv ", "printf '", " ln -s", " mv -", " rm -", " copy \"", " ren ",
          "> config.dat", "(cd ", "set -C", " pushd ", "\necho ", "\n      echo"}) {
      EXPECT_EQ((" " + text).find(command), std::string::npos)
          << command << (display.posixShell ? " (POSIX)" : " (Windows)") << "\n"
          << text;
    }
    // Every fact that a sentence of the table names is given.
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + 1)) {
      const std::size_t close =
          text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", open + 1);
      EXPECT_FALSE(close != std::string::npos && close > open + 1 && text[close] == '}')
          << text.substr(open, close - open + 1) << " left in\n"
          << text;
    }
    for (const std::string& line : printedLines(text)) {
      if (!line.starts_with("dictsift")) continue;
      EXPECT_TRUE(line.starts_with("dictsift-check ") || line == "dictsift") << line;
    }
  }
}

int gateStatus(int runStatus, bool mistakeNamed) {
  if (runStatus != 0) return runStatus;
  return mistakeNamed ? 3 : 0;
}

// Each case in a fresh folder: the check first, which must change nothing, then dictsift, which
// must end with the status the check predicted, change exactly the files it named, and report the
// counts it gave. The check names exactly the case's mistakes, says "No mistake found." exactly
// when it names none, and ends with status 0 exactly then and when the run completes.
TEST(CheckTest, PredictsWhatDictsiftDoes) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    support::TempDir folder;
    setUpFolder(folder, c);

    const Snapshot before = snapshot(folder.path());
    const CheckAnswer check = answerOf(support::runCheck(folder.path()), folder.path());
    EXPECT_EQ(snapshot(folder.path()), before) << "the check changed the folder";
    EXPECT_EQ(check.run.err, "");
    const std::string said = unwrapped(check.run.out);
    for (const std::string& phrase : c.phrases) {
      EXPECT_NE(said.find(phrase), std::string::npos) << phrase << "\n" << check.run.out;
    }
    const std::vector<Mistake> named = mistakesNamedIn(folder.path());
    if (c.mistakes) {
      EXPECT_EQ(named, *c.mistakes) << check.run.out;
    }
    if (c.status != kWaits) expectNoCommandToPaste(folder.path());
    const bool noMistake = said.find("No mistake found.") != std::string::npos;
    EXPECT_EQ(noMistake, named.empty()) << check.run.out;

    // A file that the check leaves unread leaves it unable to tell what the run does.
    const bool unread =
        std::find(named.begin(), named.end(), Mistake::InputLeftUnread) != named.end();
    if (unread) {
      EXPECT_EQ(check.run.exitStatus, 3) << "a file left unread is a mistake named";
    }
    if (c.status == kWaits) continue;
    const int status = support::runTool(folder.path()).exitStatus;
    if (c.status >= 0) {
      EXPECT_EQ(status, c.status);
    }
    if (unread) continue;
    EXPECT_EQ(check.run.exitStatus, gateStatus(status, !named.empty())) << check.run.out;
    EXPECT_EQ(check.changes, changedFiles(before, snapshot(folder.path()))) << check.run.out;
    // The report lands in the folder, unless report.euc leads to a device.
    const fs::path reportPath = folder / "report.euc";
    const bool reportKept = !fs::exists(reportPath) || fs::is_regular_file(reportPath);
    if (status == 0) {
      const std::string report = folder.read("report.euc").value_or("");
      if (reportKept) {
        EXPECT_EQ(numberAfter(report, "Lines In: "), check.linesIn) << check.run.out;
        EXPECT_EQ(numberAfter(report, "Lines Out: "), check.linesOut) << check.run.out;
      }
      // An output that nothing writes over afterwards holds the lines the check counted.
      if (!check.output.empty()) {
        const std::string written = folder.read(check.output).value_or("");
        const auto lines =
            static_cast<std::uint64_t>(std::count(written.begin(), written.end(), '\n'));
        EXPECT_EQ(lines, check.linesOut) << check.output << "\n" << check.run.out;
      }
    }
  }
}

// "dictsift-check && dictsift", as the manual says to write it, runs dictsift only where the
// check names no mistake: a folder where it names one is left exactly as it was.
TEST(CheckTest, IsASafeGate) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    support::TempDir folder;
    setUpFolder(folder, c);
    const Snapshot before = snapshot(folder.path());
    // What the case says the check names, where that does not hang on the user.
    const bool named = c.mistakes ? !c.mistakes->empty() : !mistakesNamedIn(folder.path()).empty();
    const std::string gate =
        "'" + support::checkPath() + "' >/dev/null && '" + support::dictsiftPath() + "'";
    const support::ToolRun run = support::runProgram("/bin/sh", {"-c", gate}, folder.path());
    if (named) {
      EXPECT_NE(run.exitStatus, 0);
      EXPECT_EQ(snapshot(folder.path()), before) << "dictsift ran after a named mistake";
    } else {
      EXPECT_EQ(run.exitStatus, 0);
      EXPECT_TRUE(folder.read("report.euc").has_value()) << "dictsift did not run";
    }
  }
}

// Every mistake of the table is named by one case or another, so that the two tests above hold
// the gate over the whole table; lack of memory by the test after them.
TEST(CheckTest, TheCasesCoverEveryMistake) {
  std::set<Mistake> covered{Mistake::MemoryRunsOut};
  for (const Case& c : cases()) {
    if (c.mistakes) covered.insert(c.mistakes->begin(), c.mistakes->end());
  }
  for (const Mistake mistake : everyMistake()) {
    EXPECT_TRUE(covered.contains(mistake)) << mistakeRow(mistake).title;
  }
}

// When memory runs out, the check, which holds the same data, runs out too and says so.
TEST(CheckTest, PredictsStatus2WhenMemoryRunsOut) {
  if (!support::kAddressSpaceLimitWorks) GTEST_SKIP() << "no address-space limit under ASan";
  support::TempDir folder;
  std::string big;
  for (int i = 0; i < 1000000; ++i) big += "k" + std::to_string(i) + " a gloss long enough\n";
  folder.write("dict.euc", big);
  folder.write("config.dat", "dict.euc out.euc 0 0");
  const support::ToolLimits limits{.addressSpaceBytes = 32ul << 20};
  const Snapshot before = snapshot(folder.path());
  const support::ToolRun check = support::runCheck(folder.path(), {}, limits);
  EXPECT_EQ(check.exitStatus, 2) << check.out;
  EXPECT_NE(unwrapped(check.out).find("memory ran out while reading the dictionary"),
            std::string::npos)
      << check.out;
  EXPECT_NE(unwrapped(check.out).find("Mistakes found: - Memory ran out while reading the "
                                      "dictionary"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(support::runTool(folder.path(), limits).exitStatus, 2);
  EXPECT_EQ(snapshot(folder.path()), before);
}

// A file-size limit that the output would pass is foreseen: the run stops at the output.
TEST(CheckTest, ForeseesTheFileSizeLimit) {
  support::TempDir folder;
  std::string big;
  for (int i = 0; i < 2000; ++i) big += "k" + std::to_string(i) + " a gloss long enough\n";
  folder.write("dict.euc", big);
  folder.write("config.dat", "dict.euc out.euc 0 0");
  const support::ToolLimits limits{.fileSizeBytes = 16384};
  const support::ToolRun check = support::runCheck(folder.path(), {}, limits);
  EXPECT_EQ(check.exitStatus, 1) << check.out;
  EXPECT_NE(unwrapped(check.out).find("out.euc: File too large (past the file-size limit of "
                                      "16,384 bytes"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(support::runTool(folder.path(), limits).exitStatus, 1);
}

// A conventional command: help and version on stdout, a wrong argument on stderr with status 64,
// and a folder given as its argument checked as if it were the working one.
TEST(CheckTest, CommandLine) {
  support::TempDir folder;
  support::TempDir elsewhere;
  folder.write("dictionary.euc",
               support::readFile(DICTSIFT_EXAMPLES_DIR "/dictionary.euc").value());
  folder.write("config.dat", "dictionary.euc verbs.euc 0 1");
  struct Call {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the start of what it prints on stdout
    std::string err;  // the start of what it prints on stderr
  };
  const std::vector<Call> calls{
      {{"--help"},
       0,
       "Usage: dictsift-check [-h|--help] [--version] [--why WORD | --missed | --fix |\n"
       "                      --show] [--cards] [FOLDER]\n",
       ""},
      {{"--cards", "--fix"}, 64, "", "dictsift-check: --cards goes with --show or --missed\n"},
      {{"-h"}, 0, "Usage: dictsift-check", ""},
      {{"--version"}, 0, "dictsift-check " DICTSIFT_VERSION "\n", ""},
      {{"--bogus"}, 64, "", "dictsift-check: unknown option '--bogus'\nUsage: dictsift-check"},
      {{"--why"}, 64, "", "dictsift-check: --why takes one WORD after it\n"},
      {{"--why", ""}, 64, "", "dictsift-check: --why takes one WORD after it\n"},
      {{"--why", "a", "--why", "b"},
       64,
       "",
       "dictsift-check: --why WORD, --missed, --fix and --show go one"},
      {{"--missed", "--why", "b"},
       64,
       "",
       "dictsift-check: --why WORD, --missed, --fix and --show go one"},
      {{"--show", "--fix"}, 64, "", "dictsift-check: --why WORD, --missed, --fix and --show go"},
      {{"--missed", folder.path().string()}, 0, "The lines of dictionary.euc tagged as verbs", ""},
      {{folder.path().string(), "another"},
       64,
       "",
       "dictsift-check: one folder only, not 'another'"},
      {{folder.path().string()}, 0, "What a run of dictsift in " + folder.path().string(), ""},
      {{"--", folder.path().string()}, 0, "What a run of dictsift in ", ""},
      {{(folder / "config.dat").string()},
       64,
       "",
       "dictsift-check: " + (folder / "config.dat").string() +
           " is not a folder: dictsift-check takes the folder that holds config.dat"},
      {{(folder / "missing").string()},
       64,
       "",
       "dictsift-check: " + (folder / "missing").string() + ": No such file or directory\n"},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(::testing::PrintToString(call.arguments));
    // Run from elsewhere, so that only the argument can lead the check to the folder.
    const support::ToolRun run = support::runCheck(elsewhere.path(), call.arguments);
    EXPECT_EQ(run.exitStatus, call.status);
    EXPECT_TRUE(run.out.starts_with(call.out)) << run.out;
    EXPECT_TRUE(run.err.starts_with(call.err)) << run.err;
    EXPECT_EQ(run.out.empty(), call.out.empty()) << run.out;
    EXPECT_EQ(run.err.empty(), call.err.empty()) << run.err;
  }
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dictionary.euc"}));

  // Before an install, the help names the manual pages that the build left beside the program.
  const fs::path built = fs::path(support::checkPath()).parent_path() / "man";
  std::string help = support::runCheck(elsewhere.path(), {"--help"}).out;
  std::replace(help.begin(), help.end(), '\n', ' ');
  EXPECT_NE(help.find("The manual: man -l " + (built / "dictsift-check.1").string() +
                      "; for the settings and the rules, man -l " +
                      (built / "dictsift.1").string() + "."),
            std::string::npos)
      << help;
}

// --show gives the output as text for the terminal and nothing else: each line without its CR,
// characters cut by no block, a control byte escaped; and says on stderr why it cannot.
TEST(CheckTest, ShowGivesTheOutputAsText) {
  support::TempDir folder;
  folder.write("config.dat", "dictionary.euc verbs.euc 0 1");
  const auto show = [&](const std::vector<std::string>& environment = {"LC_ALL=C.UTF-8"}) {
    return support::runCheck(folder.path(), {"--show"}, {}, environment);
  };
  support::ToolRun run = show();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "dictsift-check: verbs.euc: No such file or directory; run dictsift first.\n");

  std::string kanaAndAscii;  // longer than a block, ASCII among the characters
  std::string kanaAlone;     // longer than a block, with no ASCII byte to cut after
  for (int i = 0; i < 30000; ++i)
    kanaAndAscii +=
        "\xa4\xa2"
        "a";
  for (int i = 0; i < 40000; ++i) kanaAlone += "\xa4\xa4";
  folder.write("verbs.euc", "\xbf\xa9\xa4\xd9\xa4\xeb /(v1) to eat/\r\nesc \x1b[2K\r\n" +
                                kanaAndAscii + "\r\n" + kanaAlone + "\nlast\r");
  std::string expected = "食べる /(v1) to eat/\nesc \\x1B[2K\n";
  for (int i = 0; i < 30000; ++i) expected += "あa";
  expected += "\n";
  for (int i = 0; i < 40000; ++i) expected += "い";
  expected += "\nlast\n";
  run = show();
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(run.out == expected) << run.out.substr(0, 200);
  EXPECT_EQ(run.err, "");
  // A line of 4 MiB with no ASCII byte is shown whole, in pieces cut between its characters (a
  // cut that waited for an ASCII byte read the line again at every block).
  const std::string longKana(std::size_t{4} << 20, '\xA4');
  folder.write("verbs.euc", longKana + "\r\n");
  std::string longShown;
  for (std::size_t i = 0; i < longKana.size() / 2; ++i) longShown += "\xE3\x81\x84";
  const support::ToolRun longRun = show();
  EXPECT_TRUE(longRun.out == longShown + "\n") << longRun.out.size() << " bytes";
  folder.write("verbs.euc", "\xbf\xa9\xa4\xd9\xa4\xeb /(v1) to eat/\r\nesc \x1b[2K\r\n" +
                                kanaAndAscii + "\r\n" + kanaAlone + "\nlast\r");
  // A piece that would begin with the bytes EF BB BF, a kanji and the first byte of the next, is
  // not shown as a byte order mark: the cut falls a character earlier.
  std::string marked;
  for (int i = 0; i < 32767; ++i) marked += "\xA4\xA2";
  marked += "\xEF\xBB\xBF\xA1";
  for (int i = 0; i < 100; ++i) marked += "\xA4\xA2";
  folder.write("verbs.euc", marked + "\r\n");
  const support::ToolRun markedRun = show();
  EXPECT_TRUE(markedRun.out ==
              convertText(marked, TextCode::EucJp, TextCode::Utf8).value_or("") + "\n")
      << markedRun.out.size() << " bytes";
  folder.write("verbs.euc", "\xbf\xa9\xa4\xd9\xa4\xeb /(v1) to eat/\r\nesc \x1b[2K\r\n" +
                                kanaAndAscii + "\r\n" + kanaAlone + "\nlast\r");
  // In a terminal that does not take UTF-8, the bytes beyond ASCII are shown by their values.
  EXPECT_TRUE(show({"LC_ALL=C"}).out.starts_with("\\xBF\\xA9\\xA4\\xD9\\xA4\\xEB /(v1) to eat/\n"));

  folder.write("config.dat", "dictionary.euc - 0 1");
  run = show();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "dictsift-check: the output is \"-\", which names no file to show.\n");
  folder.write("config.dat", "dictionary.euc /dev/null 0 1");
  run = show();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "dictsift-check: /dev/null is a named pipe or a device, which --show does not read.\n");
  folder.write("config.dat", "dictionary.euc");
  run = show();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(run.err.starts_with("dictsift-check: config.dat does not name an output")) << run.err;
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "verbs.euc"}));
}

// No answer of the check goes into a file that it reads, which would grow as it is read: the
// check ends with status 1 before it writes a byte, names the file, and changes nothing. --show
// reads no further than the output's size as it was opened, so that a pipe back into it ends.
TEST(CheckTest, NoAnswerGoesIntoAFileItReads) {
  struct Into {
    const char* options;
    const char* redirection;
    const char* file;                                           // as the message names it
    std::string settings = "dictionary.euc verbs.euc 0 verbs";  // a mistake for --fix to mend
  };
  const std::vector<Into> cases{
      {"--show", ">> verbs.euc", "verbs.euc"},
      {"--show --cards", ">> verbs.euc", "verbs.euc"},
      {"--show", "1<> verbs.euc", "verbs.euc"},
      {"--show", ">> link.euc", "verbs.euc"},
      {"--missed", ">> dictionary.euc", "dictionary.euc"},
      {"--missed --cards", "2>> dictionary.euc", "dictionary.euc"},
      {"", ">> config.dat", "config.dat"},
      {"--why eat", ">> dictionary.euc", "dictionary.euc"},
      {"--fix", ">> dictionary.euc", "dictionary.euc"},
      // The dictionary is named only once --fix has mended config.dat: nothing more is written.
      {"--fix", ">> dictionary.euc", "dictionary.euc",
       "\xEF\xBB\xBF"
       "dictionary.euc verbs.euc 0 1"},
  };
  for (const Into& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.redirection + " " + c.settings);
    support::TempDir folder;
    folder.write("dictionary.euc",
                 support::readFile(DICTSIFT_EXAMPLES_DIR "/dictionary.euc").value());
    folder.write("config.dat", c.settings);
    folder.write("verbs.euc", "\xBF\xA9\xA4\xD9\xA4\xEB /(v1,vt) to eat/\r\n");
    fs::create_symlink("verbs.euc", folder / "link.euc");
    Snapshot before = snapshot(folder.path());
    const std::string command = "'" + support::checkPath() + "' " + c.options + " " + c.redirection;
    const support::ToolRun run = support::runProgram("/bin/sh", {"-c", command}, folder.path());
    EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
    const std::string said = run.out + run.err;
    EXPECT_NE(said.find(" goes into "s + c.file + ", a file that it reads: nothing was written."),
              std::string::npos)
        << said;
    Snapshot after = snapshot(folder.path());
    if (c.settings.starts_with('\xEF')) {
      // The round that mended config.dat stands, whole; the dictionary is left as it was.
      EXPECT_EQ(folder.read("config.dat"), "dictionary.euc verbs.euc 0 1");
      after.erase("config.dat");
      after.erase("config-old.dat");
      before.erase("config.dat");
    }
    EXPECT_EQ(after, before);
  }
  // Through a pipe, the list is shown once: what goes back into it is not read.
  support::TempDir folder;
  folder.write("config.dat", "dictionary.euc verbs.euc 0 1");
  folder.write("verbs.euc", "a /(v1) to b/\r\n");
  const std::string loop = "'" + support::checkPath() + "' --show | tee -a verbs.euc";
  const support::ToolRun run = support::runProgram("/bin/sh", {"-c", loop}, folder.path());
  EXPECT_EQ(run.out, "a /(v1) to b/\n");
  EXPECT_EQ(folder.read("verbs.euc"), "a /(v1) to b/\r\na /(v1) to b/\n");
}

// ---------------------------------------------------------------------------------------------
// From a dictionary as it is published to a list: the command that the check prints converts it,
// in any locale, and dictsift then makes from the copy the list it makes from the dictionary
// written with 【】.

struct Entry {
  std::string headword;  // EUC-JP; empty for a line written in kana alone
  std::string reading;
  std::string gloss;
};

const std::vector<Entry>& entries() {
  static const std::vector<Entry> kEntries{
      {"\xBF\xA9\xA4\xD9\xA4\xEB", "\xA4\xBF\xA4\xD9\xA4\xEB", "/(v1,vt) to eat/"},
      {"", "\xA4\xA2\xA4\xE4\xA4\xB9", "/(v5s,vt) to cuddle/"},
      {"\xC0\xD6\xA4\xA4", "\xA4\xA2\xA4\xAB\xA4\xA4", "/(adj-i) red/"},
      {"\xB8\xAB\xA4\xEB", "\xA4\xDF\xA4\xEB", "/(v1,vt) to see/"},
      {"\xBF\xE5", "\xA4\xDF\xA4\xBA", "/(n) water/"},
  };
  return kEntries;
}

// The dictionary as published, "HEADWORD [READING] GLOSS", or as dictsift reads it, with the
// reading in 【】.
std::string dictionaryOf(const std::vector<Entry>& list, bool published) {
  std::string bytes;
  for (const Entry& e : list) {
    if (e.headword.empty()) {
      bytes += e.reading + " " + e.gloss + "\n";
    } else if (published) {
      bytes += e.headword + " [" + e.reading + "] " + e.gloss + "\n";
    } else {
      bytes += e.headword + " \xA1\xDA" + e.reading + "\xA1\xDB " + e.gloss + "\n";
    }
  }
  return bytes;
}

std::string inUtf8(const std::string& eucJp) {
  const std::optional<std::string> utf8 = convertText(eucJp, TextCode::EucJp, TextCode::Utf8);
  EXPECT_TRUE(utf8.has_value());
  return utf8.value_or("");
}

// The first token of settings: the input path.
std::string inputOf(const std::string& settings) {
  return settings.substr(0, settings.find(' '));
}

// The second token of settings: the output path.
std::string outputOf(const std::string& settings) {
  std::istringstream tokens(settings);
  std::string input;
  std::string output;
  tokens >> input >> output;
  return output;
}

// The list that dictsift makes from the dictionary written with 【】 under settings, named
// dict.euc in them, and its report.
std::pair<std::optional<std::string>, std::optional<std::string>> referenceRun(
    const std::string& settings, const std::string& moreLines) {
  support::TempDir reference;
  reference.write("dict.euc", dictionaryOf(entries(), false) + moreLines);
  reference.write("config.dat", settings);
  EXPECT_EQ(support::runTool(reference.path()).exitStatus, 0) << settings;
  return {reference.read(outputOf(settings)), reference.read("report.euc")};
}

// --fix in folder: it ends 0, dictsift then makes the list that the reference settings give (from
// the dictionary with moreLines after it), and a second --fix writes nothing.
void expectFixLeadsToTheList(const fs::path& folder, const std::string& referenceSettings,
                             const std::vector<std::string>& environment = {},
                             const std::string& moreLines = "") {
  const support::ToolRun fix = support::runCheck(folder, {"--fix"}, {}, environment);
  EXPECT_EQ(fix.exitStatus, 0) << fix.out;
  EXPECT_FALSE(support::holdsRawControl(fix.out)) << fix.out;
  const Snapshot fixed = snapshot(folder);
  const support::ToolRun again = support::runCheck(folder, {"--fix"}, {}, environment);
  EXPECT_EQ(again.exitStatus, 0) << again.out;
  EXPECT_TRUE(again.out.starts_with("Nothing to write: there is no mistake to mend.")) << again.out;
  EXPECT_EQ(snapshot(folder), fixed) << "a second --fix wrote";
  ASSERT_EQ(support::runTool(folder).exitStatus, 0);
  const auto [list, report] = referenceRun(referenceSettings, moreLines);
  const std::optional<std::string> settings = support::readFile(folder / "config.dat");
  EXPECT_EQ(support::readFile(folder / outputOf(settings.value_or(""))), list) << *settings;
  EXPECT_EQ(support::readFile(folder / "report.euc"), report);
}

// Each published dictionary, in each locale: the check says what --fix writes, --fix writes a
// copy over no file and config.dat naming it, keeping the old one, and the list is the one that
// the dictionary written with 【】 gives.
TEST(CheckTest, FixLeadsFromThePublishedDictionaryToTheList) {
  struct Conversion {
    const char* what;
    bool utf8;
    bool marked;           // begins with the UTF-8 byte order mark
    std::string settings;  // config.dat, naming the published dictionary "edict"
    std::string taken;     // a file already there, which the copy must leave alone
    std::string written;   // config.dat as --fix writes it
  };
  const std::vector<Conversion> conversions{
      {"EUC-JP", false, false, "edict verbs.euc 0 1", "", "edict.euc verbs.euc 0 1"},
      {"UTF-8", true, false, "edict verbs.euc 0 1\n", "", "edict.euc verbs.euc 0 1\n"},
      {"UTF-8 with a byte order mark", true, true, "edict verbs.euc 0 1", "",
       "edict.euc verbs.euc 0 1"},
      {"EUC-JP with a byte order mark", false, true, "edict verbs.euc 0 1", "",
       "edict.euc verbs.euc 0 1"},
      {"edict.euc already there", false, false, "edict verbs.euc 0 1", "edict.euc",
       "edict-2.euc verbs.euc 0 1"},
      {"the output named as the dictionary", false, false, "edict edict 0 1", "",
       "edict.euc verbs.euc 0 1"},
      {"the output named as the dictionary, verbs.euc taken", true, false, "edict edict 0 2",
       "i-adjectives.euc", "edict.euc i-adjectives-2.euc 0 2"},
      {"the output named as the copy, a pattern in parentheses", true, false,
       "edict edict.euc 2 100 (v1,vt)", "", "edict-2.euc edict.euc 2 100 (v1,vt)"},
      {"CR LF, and bytes after a 0x1A kept", false, false,
       "edict  verbs.euc\t0 1\r\n\x1A\xFF\xFE notes", "",
       "edict.euc  verbs.euc\t0 1\r\n\x1A\xFF\xFE notes"},
  };
  for (const Conversion& conversion : conversions) {
    for (const std::string locale : {"C.UTF-8", "C"}) {
      SCOPED_TRACE(conversion.what + ", locale "s + locale);
      support::TempDir folder;
      const std::string eucJp = dictionaryOf(entries(), true);
      const std::string published =
          (conversion.marked ? "\xEF\xBB\xBF"s : ""s) + (conversion.utf8 ? inUtf8(eucJp) : eucJp);
      folder.write("edict", published);
      folder.write("config.dat", conversion.settings);
      if (!conversion.taken.empty()) folder.write(conversion.taken, "keep me\n");
      const std::vector<std::string> environment{"LC_ALL=" + locale};
      const support::ToolRun check = support::runCheck(folder.path(), {}, {}, environment);
      EXPECT_NE(unwrapped(check.out).find("write the reading as [READING] after the headword"),
                std::string::npos)
          << check.out;
      const std::vector<std::string> printed = printedLines(check.out);
      ASSERT_FALSE(printed.empty()) << check.out;
      std::string line = conversion.written.substr(0, conversion.written.find_first_of("\r\n"));
      if (const std::size_t tab = line.find('\t'); tab != std::string::npos) {
        line.replace(tab, 1, "\\t");
      }
      EXPECT_EQ(printed.front(), line) << check.out;
      EXPECT_EQ(printed.back(), "dictsift-check --fix");

      std::string reference = conversion.written.substr(0, conversion.written.find('\r'));
      reference = "dict.euc" + reference.substr(reference.find(' '));
      expectFixLeadsToTheList(folder.path(), reference, environment);
      EXPECT_EQ(folder.read("config.dat"), conversion.written);
      EXPECT_EQ(folder.read("config-old.dat"), conversion.settings);
      EXPECT_EQ(folder.read(inputOf(conversion.written)), dictionaryOf(entries(), false));
      EXPECT_EQ(folder.read("edict"), published) << "left as it was";
      if (!conversion.taken.empty()) {
        EXPECT_EQ(folder.read(conversion.taken), "keep me\n");
      }
    }
  }
}

// Every mistake of config.dat that --fix mends, and the copies it writes again: --fix && dictsift
// makes the list that the mended settings give, config.dat holds the new text, the old one is
// kept, and a second --fix writes nothing.
TEST(CheckTest, FixMendsConfigDat) {
  // A gloss that holds water in Japanese, for a pattern in UTF-8.
  const std::string water = "\xE6\xB0\xB4";
  const std::string waterLine =
      "\xC0\xB6\xBF\xE5 \xA1\xDA\xA4\xBB\xA4\xA4\xA4\xB9\xA4\xA4\xA1\xDB "
      "/(n) pure water (\xBF\xE5)/\n";
  const std::string waterPublished =
      "\xC0\xB6\xBF\xE5 [\xA4\xBB\xA4\xA4\xA4\xB9\xA4\xA4] /(n) pure water (\xBF\xE5)/\n";
  const std::string utf16 = "\xFF\xFE" + [] {
    std::string bytes;
    for (const char c : "dict.euc out.euc 0 1\r\n"s) bytes += std::string{c, '\0'};
    return bytes;
  }();
  struct Mended {
    const char* what;
    std::string settings;
    std::function<void(const support::TempDir&)> setUp;
    std::string written;    // config.dat as --fix leaves it
    std::string reference;  // the settings that give the same list from dict.euc
  };
  const auto dictionaryAt = [&](const std::string& name) {
    return [name, waterLine](const support::TempDir& dir) {
      dir.write(name, dictionaryOf(entries(), false) + waterLine);
    };
  };
  const std::vector<Mended> cases{
      {"a byte order mark",
       "\xEF\xBB\xBF"
       "dict.euc out.euc 0 1",
       dictionaryAt("dict.euc"), "dict.euc out.euc 0 1", "dict.euc out.euc 0 1"},
      {"UTF-16 of ASCII", utf16, dictionaryAt("dict.euc"), "dict.euc out.euc 0 1\r\n",
       "dict.euc out.euc 0 1"},
      {"words for the numbers", "-dict.euc out.euc Reading verbs\n", dictionaryAt("-dict.euc"),
       "-dict.euc out.euc 1 1\n", "dict.euc out.euc 1 1"},
      {"a path in quotes", "\"dict.euc\" out.euc 0 2", dictionaryAt("dict.euc"),
       "dict.euc out.euc 0 2", "dict.euc out.euc 0 2"},
      {"a path with a space", "my dict.euc out.euc 0 1", dictionaryAt("my dict.euc"),
       "my-dict.euc out.euc 0 1", "dict.euc out.euc 0 1"},
      {"a path with a space, in quotes", "\"my dict.euc\" out.euc 0 1", dictionaryAt("my dict.euc"),
       "my-dict.euc out.euc 0 1", "dict.euc out.euc 0 1"},
      {"a pattern in UTF-8", "dict.euc out.euc 2 100 " + water, dictionaryAt("dict.euc"),
       "dict.euc out.euc 2 100 \xBF\xE5", "dict.euc out.euc 2 100 \xBF\xE5"},
      {"a pattern in UTF-8 and a published dictionary", "edict out.euc 2 100 " + water,
       [&](const support::TempDir& dir) {
         dir.write("edict", dictionaryOf(entries(), true) + waterPublished);
       },
       "edict.euc out.euc 2 100 \xBF\xE5", "dict.euc out.euc 2 100 \xBF\xE5"},
      {"an empty copy beside its original", "edict.euc out.euc 0 1",
       [&](const support::TempDir& dir) {
         dir.write("edict", dictionaryOf(entries(), true) + waterPublished);
         dir.write("edict.euc", "");
       },
       "edict-2.euc out.euc 0 1", "dict.euc out.euc 0 1"},
  };
  for (const Mended& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir folder;
    folder.write("config.dat", c.settings);
    c.setUp(folder);
    expectFixLeadsToTheList(folder.path(), c.reference, {}, waterLine);
    EXPECT_EQ(folder.read("config.dat"), c.written);
    EXPECT_EQ(folder.read("config-old.dat"), c.settings);
  }
}

// One mend makes the next visible, and --fix goes on until none is left: config.dat saved as
// config.dat.txt in UTF-16, naming a path with a space, behind which a published dictionary in
// UTF-16 stands, takes five rounds (the rename, the settings as plain text, the link, the UTF-16
// copy, the copy with its readings in brackets), and --fix && dictsift then makes the list.
TEST(CheckTest, FixGoesOnUntilNothingIsLeft) {
  support::TempDir folder;
  const auto utf16 = [](const std::string& utf8) {
    return convertText(utf8, TextCode::Utf8, TextCode::Utf16).value_or("");
  };
  folder.write("my dict.txt", utf16(inUtf8(dictionaryOf(entries(), true))));
  folder.write("config.dat.txt", utf16("my dict.txt verbs.euc 0 1\r\n"));
  expectFixLeadsToTheList(folder.path(), "dict.euc verbs.euc 0 1");
  EXPECT_FALSE(folder.names().contains("config.dat.txt"));

  // A byte order mark that no copy will leave out is not said to be left out.
  support::TempDir marked;
  marked.write("dict.euc", "\xEF\xBB\xBF" + inUtf8(dictionaryOf(entries(), false)) +
                               "\xF0\x9F\x98\x80 /a face/\n");
  marked.write("config.dat", "dict.euc out.euc 0 1");
  const std::string said = unwrapped(support::runCheck(marked.path()).out);
  EXPECT_NE(said.find("begins with a UTF-8 byte order mark"), std::string::npos) << said;
  EXPECT_EQ(said.find("leaves it out"), std::string::npos) << said;
}

// What --fix does not mend it names, with the line to write, and writes nothing of: a Japanese
// pattern that no gloss holds in EUC-JP either (the answer says where it is), UTF-16 settings of
// more than ASCII, a config.dat that is a link or may not be written.
TEST(CheckTest, FixLeavesWhatItCannotMend) {
  struct Left {
    const char* what;
    std::string settings;
    std::string said;
    int status;
  };
  const std::vector<Left> cases{
      {"a pattern found only in the headwords", "dict.euc out.euc 2 100 \xE6\xB0\xB4",
       "In EUC-JP it is in no gloss of the dictionary either, so writing it so would keep "
       "nothing; it is in 1 headword or reading, where rule 100 does not look",
       3},
      {"a config.dat larger than settings are",
       "dict.euc out.euc headword verbs\n" + std::string(std::size_t{2} << 20, 'x'),
       "dictsift-check --fix leaves config.dat as it is (config.dat is larger than settings ever "
       "are): write in it the settings alone.",
       3},
      {"UTF-16 settings of more than ASCII",
       convertText("d\xC3\xA9.euc out.euc 0 1", TextCode::Utf8, TextCode::Utf16).value_or(""),
       "It holds more than ASCII characters", 1},
  };
  for (const Left& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir folder;
    folder.write("dict.euc", dictionaryOf(entries(), false));
    folder.write("config.dat", c.settings);
    const Snapshot before = snapshot(folder.path());
    const support::ToolRun check = support::runCheck(folder.path());
    EXPECT_NE(unwrapped(check.out).find(c.said), std::string::npos) << check.out;
    EXPECT_TRUE(printedLines(check.out).empty()) << check.out;
    const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
    EXPECT_EQ(fix.exitStatus, c.status) << fix.out;
    EXPECT_NE(unwrapped(fix.out).find(c.said), std::string::npos) << fix.out;
    EXPECT_EQ(snapshot(folder.path()), before);
  }

  // A linked or read-only config.dat is not written: the copy is, and the answer gives the line.
  for (const bool linked : {true, false}) {
    SCOPED_TRACE(linked ? "config.dat a link" : "config.dat read-only");
    if (!linked && ::geteuid() == 0) continue;  // root may write any file
    support::TempDir folder;
    folder.write("edict", dictionaryOf(entries(), true));
    folder.write("settings.txt", "edict verbs.euc 0 1");
    if (linked) {
      fs::create_symlink("settings.txt", folder / "config.dat");
    } else {
      fs::rename(folder / "settings.txt", folder / "config.dat");
      fs::permissions(folder / "config.dat", fs::perms::owner_read);
    }
    const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
    EXPECT_EQ(fix.exitStatus, 3) << fix.out;
    EXPECT_NE(unwrapped(fix.out).find(
                  linked ? "dictsift-check --fix leaves config.dat as it is (config.dat is a "
                           "link, which it does not write through): write in it \"edict.euc "
                           "verbs.euc 0 1\""
                         : "(config.dat may not be written): write in it"),
              std::string::npos)
        << fix.out;
    EXPECT_EQ(folder.read("config.dat"), "edict verbs.euc 0 1");
    EXPECT_EQ(folder.read("edict.euc"), dictionaryOf(entries(), false));
    EXPECT_FALSE(folder.names().contains("config-old.dat"));
    const Snapshot fixed = snapshot(folder.path());
    EXPECT_EQ(support::runCheck(folder.path(), {"--fix"}).exitStatus, 3);
    EXPECT_EQ(snapshot(folder.path()), fixed) << "the copy is used again, not written again";
  }
}

// Names that programs read as options, control bytes, names in EUC-JP or in no encoding, shell
// metacharacters, names already taken for the copy: --fix, in the C and in a UTF-8 locale,
// writes exactly the copy, config.dat and the old one kept, beside a sentinel and below another;
// the copy is the dictionary converted, config.dat names it; and no control byte reaches the
// terminal.
TEST(CheckTest, FixIsSafeWithHostileNames) {
  struct Hostile {
    const char* what;
    std::string name;  // the dictionary's name, one token of config.dat
    bool utf8;
    bool marked;
    std::vector<std::string> takenFiles{};  // names in the folder already taken
    std::vector<std::string> takenLinks{};  // links there to a file above the folder
  };
  const std::vector<Hostile> names{
      {"a name that sed reads as an option", "-ewvictim.txt", false, false},
      {"--help", "--help", true, false},
      {"a lone -", "-", false, false},
      {"-n, with a byte order mark", "-n", true, true},
      {"an escape sequence", "a\x1B[2K\x1B[1Gb", false, false},
      {"a C1 byte", "\x9Bx", true, false},
      {"a name in EUC-JP", "\xA4\xA2\xA4\xA4", true, false},
      {"a name in no encoding", "z\xFF\xFE", false, false},
      {"shell metacharacters", "x;touch,PWNED'$(id)`id`", true, false},
      {"a tilde, which a shell expands", "~root", false, false},
      {"the copy's names taken",
       "edict",
       true,
       false,
       {"edict.euc"},
       {"edict-2.euc", "config-old.dat"}},
  };
  for (const Hostile& hostile : names) {
    for (const std::string locale : {"C.UTF-8", "C"}) {
      SCOPED_TRACE(hostile.what + ", locale "s + locale);
      support::TempDir root;
      root.write("precious", "precious\n");
      fs::create_directory(root / "work");
      const fs::path work = root / "work";
      support::writeFile(work / "sentinel", "sentinel\n");
      const std::string eucJp = dictionaryOf(entries(), true);
      const std::string published =
          (hostile.marked ? "\xEF\xBB\xBF"s : ""s) + (hostile.utf8 ? inUtf8(eucJp) : eucJp);
      support::writeFile(work / hostile.name, published);
      support::writeFile(work / "config.dat", hostile.name + " verbs.euc 0 1");
      for (const std::string& taken : hostile.takenFiles) support::writeFile(work / taken, "x");
      for (const std::string& taken : hostile.takenLinks) {
        fs::create_symlink("../precious", work / taken);
      }
      const std::vector<std::string> environment{"LC_ALL=" + locale};
      const support::ToolRun check = support::runCheck(work, {}, {}, environment);
      EXPECT_FALSE(support::holdsRawControl(check.out)) << check.out;

      const Snapshot before = snapshot(root.path());
      const support::ToolRun fix = support::runCheck(work, {"--fix"}, {}, environment);
      EXPECT_EQ(fix.exitStatus, 0) << fix.out;
      EXPECT_FALSE(support::holdsRawControl(fix.out)) << fix.out;
      const std::set<std::string> changed = changedFiles(before, snapshot(root.path()));
      const std::string copy = "work/" + inputOf(support::readFile(work / "config.dat").value());
      const std::string kept =
          hostile.takenLinks.empty() ? "work/config-old.dat" : "work/config-old-2.dat";
      EXPECT_EQ(changed, (std::set<std::string>{copy, "work/config.dat", kept})) << fix.out;
      EXPECT_TRUE(before.find(copy) == before.end()) << copy << " was there before";
      EXPECT_EQ(copy.find('~'), std::string::npos) << copy;
      EXPECT_EQ(support::readFile(root / copy), dictionaryOf(entries(), false)) << copy;
      EXPECT_EQ(support::readFile(root / kept), hostile.name + " verbs.euc 0 1");
      EXPECT_EQ(support::readFile(root / "precious"), "precious\n");
    }
  }
}

// A folder deeper than a whole path can name (PATH_MAX): the check judges its names from the
// folder itself, so an output of "./report.euc" is still named as report.euc, and the gate holds.
// The folders are made, entered and removed one step at a time, as no whole path reaches them.
TEST(CheckTest, JudgesAFolderDeeperThanAPathCanName) {
  support::TempDir top;
  const std::string step(200, 'd');
  constexpr int kDepth = 24;  // 24 steps of 201 bytes: past 4,096
  int folder = ::open(top.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  for (int i = 0; i < kDepth; ++i) {
    ASSERT_EQ(::mkdirat(folder, step.c_str(), 0755), 0);
    const int inner = ::openat(folder, step.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(folder);
    folder = inner;
    ASSERT_GE(folder, 0);
  }
  const auto writeAt = [&](const char* name, const std::string& bytes) {
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  };
  writeAt("dictionary.euc", dictionaryOf(entries(), false));
  writeAt("config.dat", "dictionary.euc ./report.euc 0 1");
  std::string enter = "cd " + top.path().string();
  for (int i = 0; i < kDepth; ++i) enter += " && cd " + step;
  const support::ToolRun check = support::runProgram(
      "/bin/bash", {"-c", enter + " && exec '" + support::checkPath() + "'"}, top.path());
  EXPECT_EQ(check.exitStatus, 3) << check.out << check.err;
  EXPECT_NE(check.out.find("The output path names report.euc"), std::string::npos) << check.out;
  const support::ToolRun run = support::runProgram(
      "/bin/bash", {"-c", enter + " && exec '" + support::dictsiftPath() + "'"}, top.path());
  EXPECT_EQ(run.exitStatus, 0);
  // Removed from the inside out, a step at a time.
  ::close(folder);
  std::string remove = enter + " && rm -f config.dat dictionary.euc report.euc";
  for (int i = 0; i < kDepth; ++i) remove += " && cd .. && rmdir " + step;
  EXPECT_EQ(support::runProgram("/bin/bash", {"-c", remove}, top.path()).exitStatus, 0);
}

// A folder that folds case, told by what it does rather than by the numbers it gives its files:
// exFAT through FUSE, as most USB sticks are read, gives "abc" and "ABC" numbers of their own. An
// output of DICTIONARY.EUC, CONFIG.DAT or Report.euc is named there, as the run would write over
// the file of the other spelling. Made on an exFAT image where the machine lets one be mounted
// (root, a loop device, exfat-fuse and exfatprogs), skipped with the reason otherwise.
TEST(CheckTest, TellsAFolderThatFoldsCaseByWhatItDoes) {
  support::TempDir top;
  const std::string image = (top / "stick.img").string();
  const std::string mounted = (top / "stick").string();
  fs::create_directory(mounted);
  const support::ToolRun made = support::runProgram(
      "/bin/sh",
      {"-c", "truncate -s 16M '" + image + "' && mkfs.exfat '" + image +
                 "' > /dev/null && device=$(losetup -f --show '" + image +
                 "') && echo \"$device\" > device && mount.exfat-fuse \"$device\" '" + mounted +
                 "' 2>&1"},
      top.path());
  const std::string device = top.read("device").value_or("");
  const auto unmount = [&] {
    support::runProgram("/bin/sh",
                        {"-c", "umount '" + mounted + "'; [ -z \"$1\" ] || losetup -d \"$1\"", "sh",
                         device.substr(0, device.find('\n'))},
                        top.path());
  };
  if (made.exitStatus != 0) {
    unmount();
    GTEST_SKIP() << "no exFAT image can be mounted here: " << made.out << made.err;
  }
  const fs::path stick(mounted);
  support::writeFile(stick / "dictionary.euc", dictionaryOf(entries(), false));
  for (const std::string output : {"DICTIONARY.EUC", "CONFIG.DAT", "Report.euc"}) {
    SCOPED_TRACE(output);
    support::writeFile(stick / "config.dat", "dictionary.euc " + output + " 0 1");
    const support::ToolRun check = support::runCheck(stick);
    EXPECT_EQ(check.exitStatus, 3) << check.out;
    EXPECT_NE(check.out.find("The output path names"), std::string::npos) << check.out;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(stick)) fs::remove(entry.path());
  unmount();
}

// The check's own answer that cannot be written whole, to a reader that went away or past the
// file-size limit, ends it with status 1, as dictsift's output does, not by SIGPIPE or SIGXFSZ.
TEST(CheckTest, AnAnswerNotWrittenWholeEndsWithStatus1) {
  support::TempDir folder;
  folder.write("config.dat", "dict.euc verbs.euc 0 1");
  folder.write("verbs.euc", std::string(std::size_t{4} << 20, 'a') + "\r\n");
  const std::string check = support::checkPath();
  for (const std::string& script :
       {"set -o pipefail; '" + check + "' --show | head -c 1 > /dev/null",
        "ulimit -f 8; '" + check + "' --show > shown.txt"}) {
    SCOPED_TRACE(script);
    const support::ToolRun run = support::runProgram("/bin/bash", {"-c", script}, folder.path());
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
  }
}

// The list and the lines the rule misses as one deck of flash cards: --show --cards gives each
// line of the output, --missed --cards each tagged line that the rule does not keep, in the same
// columns of UTF-8 with LF line ends; a line far longer than a block makes one card.
TEST(CheckTest, CardsMakeOneDeckOfTheListAndWhatItMisses) {
  support::TempDir folder;
  std::string kana;
  for (int i = 0; i < 50000; ++i) kana += "\xA4\xA2";
  folder.write("dict.euc", dictionaryOf(entries(), false) + kana +
                               " \xA1\xDA\xA4\xA2\xA1\xDB /(v5u) a long one/\n");
  folder.write("config.dat", "dict.euc verbs.euc 1 1");
  ASSERT_EQ(support::runTool(folder.path()).exitStatus, 0);
  const support::ToolRun show = support::runCheck(folder.path(), {"--show", "--cards"});
  EXPECT_EQ(show.exitStatus, 0) << show.err;
  std::string longCard;
  for (int i = 0; i < 50000; ++i) longCard += "\xE3\x81\x82";
  EXPECT_EQ(
      show.out,
      "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B\t\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B\t(v1,vt) to eat\n"
      "\xE8\xA6\x8B\xE3\x82\x8B\t\xE3\x81\xBF\xE3\x82\x8B\t(v1,vt) to see\n");
  const support::ToolRun missed = support::runCheck(folder.path(), {"--missed", "--cards"});
  EXPECT_EQ(missed.exitStatus, 0) << missed.err;
  // The long line is missed too: its headword, all あ, ends in none of the verb endings.
  EXPECT_TRUE(missed.out == "\xE3\x81\x82\xE3\x82\x84\xE3\x81\x99\t\t(v5s,vt) to cuddle\n" +
                                longCard + "\t\xE3\x81\x82\t(v5u) a long one\n")
      << missed.out.size() << " bytes: " << missed.out.substr(0, 100);
  EXPECT_EQ(support::runCheck(folder.path(), {"--cards"}).exitStatus, 64);
}

// Characters that the C library cannot show in UTF-8 are shown as their bytes, each in its turn:
// a token of 400,000 such bytes is answered at once, not in a time that grows with its square
// (the test's timeout catches that; no test asserts on time).
TEST(CheckTest, ShowsALongTokenOfUnshownCharactersAtOnce) {
  support::TempDir folder;
  std::string pattern;
  while (pattern.size() < 400000) pattern += "\xA9\xA1\xAD\xA1";
  folder.write("dict.euc", dictionaryOf(entries(), false));
  folder.write("config.dat", "dict.euc verbs.euc 2 100 " + pattern);
  const support::ToolRun check = support::runCheck(folder.path(), {}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(check.exitStatus, 3);
  EXPECT_NE(check.out.find("\\xA9\\xA1"), std::string::npos);
  // Shown by its first bytes and its length, wherever it stands.
  EXPECT_LT(check.out.size(), 20000u);
  EXPECT_NE(check.out.find("(400,000 bytes)"), std::string::npos) << check.out;
}

// A check of another folder names it in the command it prints, and --fix of that folder
// writes there.
TEST(CheckTest, FixOfAnotherFolderWritesThere) {
  support::TempDir elsewhere;
  fs::create_directory(elsewhere / "my dir");
  support::writeFile(elsewhere / "my dir" / "edict", dictionaryOf(entries(), true));
  support::writeFile(elsewhere / "my dir" / "config.dat", "edict verbs.euc 0 1");
  const support::ToolRun check = support::runCheck(elsewhere.path(), {"my dir"});
  const std::vector<std::string> printed = printedLines(check.out);
  ASSERT_FALSE(printed.empty()) << check.out;
  EXPECT_EQ(printed.back(), "dictsift-check --fix 'my dir'");
  const support::ToolRun fix = support::runCheck(elsewhere.path(), {"--fix", "my dir"});
  EXPECT_EQ(fix.exitStatus, 0) << fix.out;
  EXPECT_EQ(support::readFile(elsewhere / "my dir" / "edict.euc"), dictionaryOf(entries(), false));
  EXPECT_EQ(support::readFile(elsewhere / "my dir" / "config.dat"), "edict.euc verbs.euc 0 1");
  EXPECT_EQ(elsewhere.names(), std::set<std::string>{"my dir"});
}

// The writes of one --fix never take one name: here a link for the output path with a space
// and the converted copy would both be my-dict.euc. The output path is the user's to mend.
TEST(CheckTest, MendsOfOneAnswerWriteAtDifferentNames) {
  support::TempDir folder;
  folder.write("my-dict", dictionaryOf(entries(), true));
  folder.write("my dict.euc", "precious\n");
  folder.write("config.dat", "my-dict my dict.euc 0 0");
  const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
  EXPECT_EQ(fix.exitStatus, 3) << fix.out;
  EXPECT_EQ(folder.read("my dict.euc"), "precious\n");
  EXPECT_EQ(folder.read("my-dict.euc"), dictionaryOf(entries(), false));
  EXPECT_EQ(folder.read("config.dat"), "my-dict.euc my dict.euc 0 0");
  EXPECT_NE(unwrapped(fix.out).find("the output path reads as 'my'"), std::string::npos) << fix.out;
}

// When every name a copy could take is taken, --fix writes nothing, and the check says why.
TEST(CheckTest, NoMendWhenNoNameIsFree) {
  support::TempDir folder;
  folder.write("edict", dictionaryOf(entries(), true));
  folder.write("config.dat", "edict verbs.euc 0 1");
  folder.write("edict.euc", "taken\n");
  for (int n = 2; n <= 100; ++n) folder.write("edict-" + std::to_string(n) + ".euc", "taken\n");
  const Snapshot before = snapshot(folder.path());
  const support::ToolRun check = support::runCheck(folder.path());
  EXPECT_TRUE(printedLines(check.out).empty()) << check.out;
  EXPECT_NE(unwrapped(check.out).find(
                "dictsift-check --fix cannot mend it: every name it could write to is taken"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(support::runCheck(folder.path(), {"--fix"}).exitStatus, 3);
  EXPECT_EQ(snapshot(folder.path()), before);

  // A name too long for the file system is named as such, not as taken.
  support::TempDir longName;
  const std::string name(252, 'e');
  longName.write(name, dictionaryOf(entries(), true));
  longName.write("config.dat", name + " verbs.euc 0 1");
  const support::ToolRun tooLong = support::runCheck(longName.path());
  EXPECT_NE(unwrapped(tooLong.out)
                .find("dictsift-check --fix cannot mend it: the name it would write to is too "
                      "long for this file system."),
            std::string::npos)
      << tooLong.out;
}

// A character that EUC-JP cannot hold: the check names the lines that hold one, and what, and
// --fix writes no conversion, which could not be whole.
TEST(CheckTest, ACharacterEucJpCannotHoldStopsTheConversion) {
  support::TempDir folder;
  const std::string face = "\xF0\x9F\x98\x80";
  const std::string sushi = "\xF0\x9F\x8D\xA3";
  const std::string published = inUtf8(dictionaryOf(entries(), true));
  folder.write("edict", published + face + " [" + face + "] /a face/\n" +
                            "\xE5\xAF\xBF\xE5\x8F\xB8 [\xE3\x81\x99\xE3\x81\x97] /sushi " + sushi +
                            "/\n");
  folder.write("config.dat", "edict verbs.euc 0 1");
  for (const std::string locale : {"C.UTF-8", "C"}) {
    const support::ToolRun check = support::runCheck(folder.path(), {}, {}, {"LC_ALL=" + locale});
    EXPECT_EQ(check.exitStatus, 3);
    EXPECT_TRUE(printedLines(check.out).empty()) << check.out;
    const std::string shown = locale == "C" ? "U+1F600" : face + " (U+1F600)";
    const auto lines = std::count(published.begin(), published.end(), '\n');
    EXPECT_NE(
        unwrapped(check.out).find(
            "dictsift-check --fix writes no copy: 2 lines cannot be converted into EUC-JP, so a "
            "copy would not be whole: line " +
            std::to_string(lines + 1) + " holds " + shown + ", which EUC-JP cannot hold; line " +
            std::to_string(lines + 2) + " holds "),
        std::string::npos)
        << check.out;
    // --fix writes nothing, and names the same lines.
    const support::ToolRun fix =
        support::runCheck(folder.path(), {"--fix"}, {}, {"LC_ALL=" + locale});
    EXPECT_EQ(fix.exitStatus, 3);
    EXPECT_NE(unwrapped(fix.out).find("Nothing was written:"), std::string::npos) << fix.out;
    EXPECT_NE(unwrapped(fix.out).find("holds " + shown + ", which EUC-JP cannot hold; line"),
              std::string::npos)
        << fix.out;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "edict"}));
  }
}

// Characters that EUC-JP holds only as other characters, ¥ (U+00A5) as the backslash and
// ‾ (U+203E) as the tilde: named with their lines as ones that do not come back, and no copy is
// written, which would say what the dictionary does not.
TEST(CheckTest, CharactersThatDoNotComeBackStopTheConversion) {
  support::TempDir folder;
  folder.write("dict.euc", inUtf8(dictionaryOf(entries(), false)) + "\xC2\xA5 /yen/\n" +
                               "x /over\xE2\x80\xBEline/\n");
  folder.write("config.dat", "dict.euc out.euc 0 1");
  const Snapshot before = snapshot(folder.path());
  const support::ToolRun check = support::runCheck(folder.path(), {}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(check.exitStatus, 3);
  EXPECT_NE(unwrapped(check.out).find("line 6 holds \xC2\xA5 (U+00A5), which EUC-JP turns into "
                                      "another character; line 7 holds \xE2\x80\xBE (U+203E)"),
            std::string::npos)
      << check.out;
  const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
  EXPECT_EQ(fix.exitStatus, 3) << fix.out;
  EXPECT_EQ(snapshot(folder.path()), before);
  EXPECT_EQ(support::runTool(folder.path()).exitStatus, 0);
}

// The check holds what the run holds, and no more that counts: a dictionary of one line of 39 MB
// in UTF-8, under address-space limits the run fits in, is not foreseen to run out of memory.
TEST(CheckTest, ForeseesTheRunsMemoryNotItsOwn) {
  if (!support::kAddressSpaceLimitWorks) GTEST_SKIP() << "no address-space limit under ASan";
  support::TempDir folder;
  std::string line = "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B ";
  for (int i = 0; i < 13000000; ++i) line += "\xE3\x81\x82";
  folder.write("dict.euc", line + " /x/\n");
  folder.write("config.dat", "dict.euc out.euc 0 1");
  for (const std::uint64_t megabytes : {120U, 200U}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    const support::ToolLimits limits{.addressSpaceBytes = megabytes << 20};
    const support::ToolRun check = support::runCheck(folder.path(), {}, limits);
    const int run = support::runTool(folder.path(), limits).exitStatus;
    EXPECT_NE(check.out.find("dictsift would end with status " + std::to_string(run)),
              std::string::npos)
        << check.out.substr(check.out.size() > 2000 ? check.out.size() - 2000 : 0);
    EXPECT_NE(check.exitStatus, 2);
  }
}

// --why, in a UTF-8 terminal and in the C locale: each line of the word, its fields and key, and
// the verdict with its place in the output; at most 20 lines; and lines that begin with the word
// when none is the word.
TEST(CheckTest, WhyTellsLineByLine) {
  support::TempDir folder;
  std::vector<Entry> list = entries();
  for (int i = 0; i < 23; ++i) list.push_back({"", "\xA4\xDF\xA4\xBA", "/more water/"});
  folder.write("dict.euc", dictionaryOf(list, false));
  folder.write("config.dat", "dict.euc verbs.euc 0 1");
  struct Call {
    std::string locale;
    std::string word;
    std::vector<std::string> phrases;
  };
  const std::vector<Call> calls{
      {"C.UTF-8",
       "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B",
       {"line 1: \xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B \xE3\x80\x90",
        "headword \"\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B\"",
        "kept: the headword ends in \xE3\x82\x8B and the gloss holds \"to \"; line 2 of 2 of the "
        "output"}},
      {"C",
       "\xBF\xA9\xA4\xD9\xA4\xEB",
       {"line 1: \\xBF\\xA9\\xA4\\xD9\\xA4\\xEB \\xA1\\xDA", "line 2 of 2 of the output"}},
      {"C.UTF-8",
       "\xE3\x81\x82\xE3\x82\x84\xE3\x81\x99",
       {"headword \"\", reading \"\xE3\x81\x82\xE3\x82\x84\xE3\x81\x99\", gloss bytes 8 to ",
        "key: the headword, empty\n",
        "not kept: the headword is empty, because the line holds no reading in "
        "\xE3\x80\x90\xE3\x80\x91"}},
      {"C.UTF-8", "\xE3\x81\xBF\xE3\x81\x9A", {"line 24:", "and 4 more lines."}},
      {"C.UTF-8",
       "\xE3\x81\x9F",
       {"No line of dict.euc has the headword or reading",
        "begins with it:\n  line 1: \xE9\xA3\x9F"}},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.locale + " " + call.word);
    const support::ToolRun run =
        support::runCheck(folder.path(), {"--why", call.word}, {}, {"LC_ALL=" + call.locale});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    for (const std::string& phrase : call.phrases) {
      // A phrase of several lines is held to them as they are, one line to it unwrapped.
      const std::string said =
          phrase.find('\n') == std::string::npos ? unwrapped(run.out) : run.out;
      EXPECT_NE(said.find(phrase), std::string::npos) << phrase << "\n" << run.out;
    }
    // What is said is wrapped to a terminal's 80 columns, wide characters two; the dictionary's
    // lines are shown whole.
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("  line ")) {
        EXPECT_LE(columnsOf(line), 80U) << line;
      }
    }
    // Each line is shown once: its gloss is not repeated among the fields.
    EXPECT_EQ(run.out.find("to eat/"), run.out.rfind("to eat/")) << run.out;
  }

  // A word is taken as it was typed, in UTF-8 or in EUC-JP, whatever the locale says: no
  // command to ask again is printed, and none is needed.
  for (const std::string locale : {"C", "C.UTF-8"}) {
    for (const std::string word :
         {"\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B", "\xBF\xA9\xA4\xD9\xA4\xEB"}) {
      const support::ToolRun typed =
          support::runCheck(folder.path(), {"--why", word}, {}, {"LC_ALL=" + locale});
      EXPECT_NE(unwrapped(typed.out).find("line 2 of 2 of the output"), std::string::npos)
          << locale << "\n"
          << typed.out;
      EXPECT_EQ(typed.out.find("LC_ALL"), std::string::npos) << typed.out;
    }
  }
  // A word that no EUC-JP text holds is refused as it was typed, whatever the folder holds.
  const support::ToolRun face =
      support::runCheck(folder.path(), {"--why", "\xF0\x9F\x98\x80"}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(face.exitStatus, 64);
  EXPECT_NE(face.err.find("holds a character that EUC-JP cannot hold"), std::string::npos)
      << face.err;
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dict.euc"}));

  // In a dictionary as it is published, a reading stands in [ ], where --why does not find it:
  // the answer names what the check finds in the dictionary itself.
  support::TempDir published;
  published.write("edict", dictionaryOf(entries(), true));
  published.write("config.dat", "edict verbs.euc 0 1");
  const support::ToolRun asPublished = support::runCheck(
      published.path(), {"--why", "\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B"}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_NE(asPublished.out.find("What the check finds in edict changes how every line reads:\n"
                                 "  - A dictionary as it is published, with its readings in [ ]\n"
                                 "dictsift-check without options tells more"),
            std::string::npos)
      << asPublished.out;
}

// --why ends with the status that the check ends with in the folder: the run's when it fails, 3
// when a mistake is named, 0 otherwise.
TEST(CheckTest, WhyEndsAsTheCheckWould) {
  struct Call {
    std::string settings;
    int status;
  };
  const std::vector<Call> calls{
      {"dict.euc verbs.euc 0 1", 0},
      {"missing.euc verbs.euc 0 1", 1},
      {"dict.euc dict.euc 0 1", 3},
  };
  for (const Call& call : calls) {
    support::TempDir folder;
    folder.write("dict.euc", dictionaryOf(entries(), false));
    folder.write("config.dat", call.settings);
    const support::ToolRun check = support::runCheck(folder.path());
    const support::ToolRun why = support::runCheck(
        folder.path(), {"--why", "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B"}, {}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(check.exitStatus, call.status) << call.settings;
    EXPECT_EQ(why.exitStatus, call.status) << call.settings << "\n" << why.out;
  }
}

// The answer holds the list against the dictionary's own tags, and --missed lists the tagged
// lines that the rule does not keep, as many as it counts.
TEST(CheckTest, TellsWhatTheListHoldsAgainstTheTags) {
  // Text with every run of spaces and line feeds as one space: wrapped lines read as one.
  const auto flat = [](const std::string& text) {
    std::string joined;
    for (const char byte : text) {
      const bool space = byte == ' ' || byte == '\n';
      if (!space || joined.empty() || joined.back() != ' ') joined += space ? ' ' : byte;
    }
    return joined;
  };
  support::TempDir top;
  const fs::path folder = top.path() / "my words";
  fs::create_directory(folder);
  std::vector<Entry> list = entries();
  list.push_back({"\xB9\xD4\xA4\xAF", "\xA4\xA4\xA4\xAF", "/(exp) to go/"});  // untagged, kept
  top.write("my words/dict.euc", dictionaryOf(list, false));
  top.write("my words/config.dat", "dict.euc verbs.euc 0 1");
  const support::ToolRun check =
      support::runCheck(top.path(), {folder.string()}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(check.exitStatus, 0) << check.out;
  const std::string& answer = check.out;
  for (const std::string& phrase :
       {"  3 lines kept: 2 tagged as verbs, 1 not\n"s,
        "  3 lines tagged as verbs: 1 of them not kept\n"
        "    1 written only in kana: with no reading in brackets, the headword is empty\n"s,
        "    dictsift-check --missed '"s + folder.string() + "'\n"}) {
    EXPECT_NE(answer.find(phrase), std::string::npos) << phrase << "\n" << check.out;
  }

  // The command, pasted, lists the line; in the C locale, as its bytes.
  const std::string command = "'" + support::checkPath() + "' --missed '" + folder.string() + "'";
  for (const std::string locale : {"C.UTF-8", "C"}) {
    const support::ToolRun missed =
        support::runProgram("/bin/sh", {"-c", command}, top.path(), {}, {"LC_ALL=" + locale});
    EXPECT_EQ(missed.exitStatus, 0) << missed.out;
    const std::string line =
        locale == "C" ? "\\xA4\\xA2\\xA4\\xE4\\xA4\\xB9" : "\xE3\x81\x82\xE3\x82\x84\xE3\x81\x99";
    EXPECT_TRUE(missed.out.starts_with(
        "The lines of dict.euc tagged as verbs that rule 1 (verbs) does not keep, in\nthe "
        "order they stand, each with why:\n\n  line 2 (kana only): " +
        line + " /(v5s,vt) to cuddle/\n\n"))
        << missed.out;
    EXPECT_NE(missed.out.find("1 of them not kept"), std::string::npos) << missed.out;
    EXPECT_EQ(missed.out.find("dictsift-check --missed"), std::string::npos) << missed.out;
  }

  struct Call {
    std::string settings;
    int status;
    std::string phrase;  // in the answer
    std::string listed;  // in what --missed prints
  };
  const std::vector<Call> calls{
      {"dict.euc adj.euc 0 2", 0, "1 line kept: 1 tagged as i-adjectives, 0 not",
       "tagged as i-adjectives that rule 2 (i-adjectives) does not keep, in the order they stand, "
       "each with why: none What the list holds"},
      {"dict.euc all.euc 0 0", 0, "", "config.dat names rule 0 (everything)."},
      {"dict.euc water.euc 0 100 \xBF\xE5", 3,
       "The rule for glosses looks for \"\xE6\xB0\xB4\" only in the gloss, which holds English "
       "in most dictionaries: 1 line that it does not keep holds it in the headword or reading "
       "instead.",
       "--missed lists the tagged lines that rule 1 (verbs) or rule 2 (i-adjectives) does not "
       "keep"},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.settings);
    top.write("my words/config.dat", call.settings);
    const support::ToolRun answerRun = support::runCheck(folder, {}, {}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(answerRun.exitStatus, call.status);
    if (call.phrase.empty()) {
      EXPECT_EQ(answerRun.out.find("part-of-speech"), std::string::npos) << answerRun.out;
    } else {
      EXPECT_NE(flat(answerRun.out).find(call.phrase), std::string::npos) << answerRun.out;
    }
    const support::ToolRun missed = support::runCheck(folder, {"--missed"}, {}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(missed.exitStatus, call.status);
    EXPECT_NE(flat(missed.out).find(call.listed), std::string::npos) << missed.out;
  }
  EXPECT_EQ(top.names(), (std::set<std::string>{"my words"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

  // A dictionary as it is published reads otherwise once converted: the answer leaves the counts
  // out, and --missed gives them with what is to be mended first.
  support::TempDir published;
  published.write("edict", dictionaryOf(entries(), true));
  published.write("config.dat", "edict verbs.euc 0 1");
  const support::ToolRun answerRun = support::runCheck(published.path());
  EXPECT_EQ(answerRun.out.find("part-of-speech"), std::string::npos) << answerRun.out;
  const support::ToolRun missed = support::runCheck(published.path(), {"--missed"});
  EXPECT_NE(missed.out.find("  3 lines tagged as verbs: 3 of them not kept\n"), std::string::npos)
      << missed.out;
  EXPECT_NE(missed.out.find("What the check finds in edict changes how every line reads:\n"
                            "  - A dictionary as it is published"),
            std::string::npos)
      << missed.out;
}

// --fix writes, for each encoding that the check converts, the copy with the expected bytes, and
// config.dat naming it; a copy that cannot be written whole is not left behind.
TEST(CheckTest, FixConvertsEachEncoding) {
  const std::string eucJp = dictionaryOf(entries(), false);
  const std::string utf8 = inUtf8(eucJp);
  // UTF-16 with its byte order mark, little- or big-endian, from the UTF-8 text.
  const auto inUtf16 = [&](bool little) {
    const std::string converted =
        convertText(utf8, TextCode::Utf8, TextCode::Utf16).value_or("\xFE\xFF");
    // The converter's own byte order, told by its mark.
    const bool convertedLittle = converted.starts_with("\xFF\xFE");
    std::string bytes = little ? "\xFF\xFE"s : "\xFE\xFF"s;
    for (std::size_t i = 2; i + 1 < converted.size(); i += 2) {
      bytes += little == convertedLittle ? converted.substr(i, 2)
                                         : std::string{converted[i + 1], converted[i]};
    }
    return bytes;
  };
  // Lines that end in CR LF, the last one in nothing.
  const auto crLf = [](const std::string& text) {
    std::string bytes;
    for (const char byte : text.substr(0, text.size() - 1)) {
      bytes += byte == '\n' ? "\r\n"s : std::string(1, byte);
    }
    return bytes;
  };
  struct Encoded {
    const char* what;
    std::string dictionary;
    std::string copy;  // what the copy holds
  };
  const std::vector<Encoded> cases{
      {"UTF-8", utf8, eucJp},
      {"UTF-8 with its mark, CR LF, no last line feed", "\xEF\xBB\xBF" + crLf(utf8), crLf(eucJp)},
      {"EUC-JP after a UTF-8 byte order mark", "\xEF\xBB\xBF" + eucJp, eucJp},
      {"UTF-8 holding fullwidth yen signs", utf8 + "\xEF\xBF\xA5\xEF\xBF\xA5 /yen/\n",
       eucJp + "\xA1\xEF\xA1\xEF /yen/\n"},
      {"UTF-16, little-endian", inUtf16(true), eucJp},
      {"UTF-16, big-endian", inUtf16(false), eucJp},
  };
  for (const Encoded& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir byFix;
    byFix.write("dict.euc", c.dictionary);
    byFix.write("config.dat", "dict.euc verbs.euc 0 1");
    const support::ToolRun fix = support::runCheck(byFix.path(), {"--fix"}, {}, {"LC_ALL=C"});
    EXPECT_EQ(fix.exitStatus, 0) << fix.out;
    EXPECT_NE(fix.out.find("Wrote dict.converted.euc: "), std::string::npos) << fix.out;
    EXPECT_EQ(byFix.names(), (std::set<std::string>{"config-old.dat", "config.dat",
                                                    "dict.converted.euc", "dict.euc"}));
    EXPECT_EQ(byFix.read("dict.converted.euc"), c.copy);
    EXPECT_EQ(byFix.read("config.dat"), "dict.converted.euc verbs.euc 0 1");
    EXPECT_EQ(byFix.read("dict.euc"), c.dictionary);
  }

  // A copy that cannot be written whole (past the file-size limit) is removed: status 1.
  // The limit holds for what the check prints too, which is shorter.
  support::TempDir folder;
  std::string large;
  while (large.size() < 16384) large += utf8;
  folder.write("dict.euc", large);
  folder.write("config.dat", "dict.euc verbs.euc 0 1");
  const support::ToolRun cut =
      support::runCheck(folder.path(), {"--fix"}, {.fileSizeBytes = 4096}, {"LC_ALL=C"});
  EXPECT_EQ(cut.exitStatus, 1) << cut.out;
  std::string said = cut.out;
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_NE(said.find("Nothing was written: dict.converted.euc cannot be written whole: it would "
                      "pass the file-size limit that this shell sets"),
            std::string::npos)
      << cut.out;
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dict.euc"}));
  EXPECT_NE(cut.out.find("dictsift-check ends with status 1: a file could not be written"),
            std::string::npos)
      << cut.out;

  // With no copy to write, nothing is written, and the answer says why.
  struct Unwritten {
    std::string dictionary;
    int status;
    std::string said;
  };
  const std::vector<Unwritten> unwritten{
      {eucJp, 0, "Nothing to write: there is no mistake to mend.\n"},
      {"\x82\xA0 /x/\n\x82\xA2 /y/\n", 3,
       "Nothing was written: dictsift-check --fix mends none of the mistakes below."},
  };
  for (const Unwritten& u : unwritten) {
    folder.write("dict.euc", u.dictionary);
    const support::ToolRun none = support::runCheck(folder.path(), {"--fix"});
    EXPECT_EQ(none.exitStatus, u.status) << none.out;
    EXPECT_TRUE(none.out.starts_with(u.said)) << none.out;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dict.euc"}));
  }

  // Text behind a UTF-16 mark that looks published gets one copy, the UTF-16 one: the layout is
  // told once it is converted.
  folder.write("dict.euc", "\xFF\xFE"s + dictionaryOf(entries(), true));
  const std::string utf16 = unwrapped(support::runCheck(folder.path()).out);
  EXPECT_EQ(utf16.find("writes a converted copy"), utf16.rfind("writes a converted copy")) << utf16;
}

// --fix writes its copy in the working folder, beside config.dat, wherever the dictionary is, and
// gives it no more permission than the dictionary has; a UTF-16 dictionary with a character that
// EUC-JP cannot hold gets no copy, and the line is named.
TEST(CheckTest, FixWritesBesideConfigDatWithTheSourcesPermissions) {
  support::TempDir top;
  fs::create_directory(top / "shared");
  fs::create_directory(top / "work");
  const std::string published = inUtf8(dictionaryOf(entries(), true));
  support::writeFile(top / "shared" / "edict", published);
  fs::permissions(top / "shared" / "edict", fs::perms::owner_read | fs::perms::owner_write);
  support::writeFile(top / "work" / "config.dat",
                     (top / "shared" / "edict").string() + " v.euc 0 1");
  const support::ToolRun fix = support::runCheck(top / "work", {"--fix"});
  EXPECT_EQ(fix.exitStatus, 0) << fix.out;
  EXPECT_EQ(support::readFile(top / "work" / "config.dat"), "edict.euc v.euc 0 1");
  EXPECT_EQ(support::readFile(top / "work" / "edict.euc"), dictionaryOf(entries(), false))
      << fix.out;
  EXPECT_EQ(fs::status(top / "work" / "edict.euc").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(top / "shared"), fs::directory_iterator()), 1);

  support::TempDir folder;
  const std::string utf16 =
      convertText(inUtf8(dictionaryOf(entries(), false)) + "\xF0\x9F\x98\x80 /a face/\n",
                  TextCode::Utf8, TextCode::Utf16)
          .value_or("");
  folder.write("dict.euc", utf16);
  folder.write("config.dat", "dict.euc out.euc 0 1");
  const support::ToolRun stopped = support::runCheck(folder.path(), {"--fix"}, {}, {"LC_ALL=C"});
  EXPECT_EQ(stopped.exitStatus, 1) << stopped.out;
  std::string said = stopped.out;
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_NE(said.find("Nothing was written: 1 line of dict.euc cannot be converted into EUC-JP: "
                      "line 6 holds U+1F600"),
            std::string::npos)
      << stopped.out;
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dict.euc"}));
}

// config.dat saved as config.dat.txt: --fix renames it, replacing nothing, and then mends what
// the settings it holds show, so that dictsift-check --fix && dictsift makes the list.
TEST(CheckTest, FixRenamesConfigDatSavedAsText) {
  for (const bool published : {false, true}) {
    SCOPED_TRACE(published ? "a published dictionary" : "a dictionary to read as it is");
    support::TempDir folder;
    folder.write("edict", dictionaryOf(entries(), published));
    folder.write("config.dat.txt", "edict verbs.euc 0 1");
    const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
    EXPECT_NE(fix.out.find("Renamed config.dat.txt to config.dat"), std::string::npos) << fix.out;
    EXPECT_EQ(folder.read(published ? "config-old.dat" : "config.dat"), "edict verbs.euc 0 1");
    EXPECT_EQ(fix.exitStatus, 0) << fix.out;
    const std::set<std::string> left =
        published ? std::set<std::string>{"config-old.dat", "config.dat", "edict", "edict.euc"}
                  : std::set<std::string>{"config.dat", "edict"};
    EXPECT_EQ(folder.names(), left);
    if (published) {
      EXPECT_EQ(folder.read("edict.euc"), dictionaryOf(entries(), false));
    }
    EXPECT_EQ(support::runTool(folder.path()).exitStatus, 0);
    EXPECT_EQ(folder.read("verbs.euc"), referenceRun("dict.euc verbs.euc 0 1", "").first);
  }
}

// SIGINT, SIGTERM or SIGHUP while --fix writes leaves no copy cut short: the copy is whole or
// not there at all, config.dat names it only once it is whole, nothing else is left, and the check
// ends by that signal where it came in time. The signals are aimed, by a run of each timed first,
// at the reading and at moments of the writing of a large dictionary; the test holds whichever
// moment they hit.
TEST(CheckTest, FixInterruptedLeavesNothingCutShort) {
  support::TempDir folder;
  std::string big;
  while (big.size() < (6u << 20)) big += inUtf8(dictionaryOf(entries(), false));
  const std::string settings = "dict.euc out.euc 0 1";
  const auto reset = [&] {
    for (const std::string& name : folder.names()) fs::remove(folder / name);
    folder.write("dict.euc", big);
    folder.write("config.dat", settings);
  };
  reset();
  const std::optional<std::string> whole = convertText(big, TextCode::Utf8, TextCode::EucJp);
  const auto timed = [&](const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    support::runCheck(folder.path(), arguments);
    return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
  };
  const unsigned reading = timed({});
  const unsigned fixing = std::max(timed({"--fix"}), reading);
  reset();
  const unsigned writing = fixing - reading;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const unsigned after : {reading / 2, reading + writing / 3, reading + 2 * writing / 3}) {
      SCOPED_TRACE("signal " + std::to_string(signal) + " after " + std::to_string(after) + " us");
      const support::ToolRun fix = support::runCheck(
          folder.path(), {"--fix"}, {.signal = signal, .signalAfterMicroseconds = after});
      if (fix.signal != 0) {
        EXPECT_EQ(fix.signal, signal);
      } else {
        EXPECT_EQ(fix.exitStatus, 0) << fix.out;
      }
      std::set<std::string> left{"config.dat", "dict.euc"};
      if (folder.names().contains("dict.converted.euc")) {
        EXPECT_TRUE(folder.read("dict.converted.euc") == whole) << "a copy cut short";
        left.insert("dict.converted.euc");
      }
      if (folder.names().contains("config-old.dat")) {
        EXPECT_EQ(folder.read("config-old.dat"), settings);
        left.insert("config-old.dat");
      }
      const std::optional<std::string> now = folder.read("config.dat");
      if (now != settings) {
        EXPECT_EQ(now, "dict.converted.euc out.euc 0 1");
        EXPECT_TRUE(left.contains("dict.converted.euc")) << "config.dat names no whole copy";
      }
      EXPECT_EQ(folder.names(), left);
      reset();
    }
  }
}

// --fix streams the copy: a dictionary that memory could not hold twice is converted whole
// under an address-space limit in which the plan of a rule that keeps few lines fits. Where the
// plan itself runs out (every line kept), --fix ends with status 2 and writes nothing.
TEST(CheckTest, FixStreamsTheCopyInBoundedMemory) {
  if (!support::kAddressSpaceLimitWorks) GTEST_SKIP() << "no address-space limit under ASan";
  support::TempDir folder;
  std::string big;
  for (int i = 0; i < 1000000; ++i) big += "k" + std::to_string(i) + " \xE3\x81\x82 /a/\n";
  folder.write("dict.euc", big);
  const support::ToolLimits limits{.addressSpaceBytes = 32ul << 20};
  folder.write("config.dat", "dict.euc out.euc 0 1");
  const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"}, limits);
  EXPECT_EQ(fix.exitStatus, 3) << fix.out << fix.err;
  EXPECT_NE(fix.out.find("Wrote dict.converted.euc: 1,000,000 lines"), std::string::npos)
      << fix.out;
  EXPECT_EQ(folder.read("dict.converted.euc"), convertText(big, TextCode::Utf8, TextCode::EucJp));

  support::TempDir everything;
  everything.write("dict.euc", big);
  everything.write("config.dat", "dict.euc out.euc 0 0");
  const support::ToolRun outOfMemory =
      support::runCheck(everything.path(), {"--fix"}, {.addressSpaceBytes = 24ul << 20});
  EXPECT_EQ(outOfMemory.exitStatus, 2) << outOfMemory.out << outOfMemory.err;
  EXPECT_EQ(everything.names(), (std::set<std::string>{"config.dat", "dict.euc"}));
}

}  // namespace
}  // namespace dictsift
