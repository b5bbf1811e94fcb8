/*
 * Builds the messages that dictsift-check gives about its own command line, as finished strings
 * that end in a line feed; nothing here prints or picks an exit status. A path, an argument or a
 * word joins a message only after pathText, nameText or escapedBytes has turned it into text to
 * show. The caller must already have found the error: usageErrorText and wordErrorText merely
 * choose the wording that fits it. No state is kept between calls.
 */
#include "check/command_words.h"

#include <cerrno>
#include <cstring>

#include "check/encoding.h"

namespace dictsift {
namespace {

// Ends in a line feed of its own, since helpText and usageErrorText both put their next line
// straight after it.
constexpr const char* kUsage =
    "Usage: dictsift-check [-h|--help] [--version] [--why WORD | --missed | --fix | --show]\n"
    "                      [FOLDER]\n";

}  // namespace

// Only the closing hint depends on display: posixShell picks the man pages, anything else the text
// files. The exit statuses and options are spelled out by hand here, so a change to either has to
// be made in this text too.
std::string helpText(const Display& display) {
  return std::string(kUsage) +
         "\n"
         "Tells what a run of dictsift in FOLDER (by default the working folder) would do:\n"
         "the settings as read from config.dat, what happens to each file, the counts\n"
         "that the report would hold, and the mistakes it finds. It reads config.dat and\n"
         "the dictionary as dictsift does, and, but for --fix, writes nothing.\n"
         "\n"
         "With --why WORD it shows each line whose headword or reading is WORD, how it is\n"
         "split, and why the rule keeps it or not. With --missed it lists each line that\n"
         "the dictionary tags as a verb or an i-adjective and that the rule for them does\n"
         "not keep, with why. With --fix it writes the converted copy of the dictionary\n"
         "that the answer gives a command for, at a new name, and tells what to put in\n"
         "config.dat; it replaces no file. With --show it shows the output that config.dat\n"
         "names as text for this terminal, and nothing else.\n"
         "\n"
         "Exit status: 0 the run completes and no mistake is found; 1 the run fails, as a\n"
         "file cannot be opened, read or written; 2 memory runs out; 3 the run completes,\n"
         "but a mistake is found; 64 a wrong argument. So dictsift-check && dictsift runs\n"
         "dictsift only when the check finds nothing wrong. --fix ends with 1 when the copy\n"
         "cannot be written, with 2 when memory runs out, and otherwise as the check would.\n"
         "--show ends with 0 once it has shown the output, and with 1 when it cannot.\n"
         "\n"
         "  -h, --help  show this help and exit\n"
         "  --version   show the version and exit\n"
         "  --why WORD  tell why the lines of WORD are kept or not\n"
         "  --missed    list the tagged lines that rule 1 or 2 does not keep\n"
         "  --fix       write the converted copy of the dictionary\n"
         "  --show      show the output file as text\n"
         "\n" +
         std::string(
             display.posixShell
                 ? "The manual: man dictsift-check; for the settings and the rules, man dictsift.\n"
                 : "The manual: dictsift-check.txt beside this program; for the settings and the\n"
                   "rules, dictsift.txt.\n");
}

std::string showNoSettingsText() {
  return "dictsift-check: config.dat does not name an output to show; run dictsift-check "
         "without options to see why.\n";
}

std::string showDashText() {
  return "dictsift-check: the output is \"-\", which names no file to show.\n";
}

// reason is an errno value, which the caller has to save before another library call overwrites
// it. ENOENT, for one, gives "No such file or directory; run dictsift first." in the C locale, as
// a missing output suggests that no run has written it yet; any other reason ends with a plain
// full stop.
std::string showNoFileText(std::string_view path, int reason, const Display& display) {
  return "dictsift-check: " + pathText(path, display) + ": " + std::strerror(reason) +
         (reason == ENOENT ? "; run dictsift first.\n" : ".\n");
}

std::string showSpecialFileText(std::string_view path, const Display& display) {
  return "dictsift-check: " + pathText(path, display) +
         " is a named pipe or a device, which --show does not read.\n";
}

std::string versionText(std::string_view version) {
  return "dictsift-check " + std::string(version) + "\n";
}

// The order of the tests matters. secondAction wins whatever the argument is, so "--fix" after
// "--missed" is not called unknown; "--why" is matched before the test for a leading '-', which it
// would also pass. What is left, such as "b" after a folder "a", counts as one folder too many.
std::string usageErrorText(std::string_view argument, bool secondAction, const Display& display) {
  const std::string shown =
      clipped(argument, [&](std::string_view bytes) { return nameText(bytes, '\'', display); });
  const std::string problem = secondAction
                                  ? "--why WORD, --missed, --fix and --show go one at a time"
                              : argument == "--why"       ? "--why takes one WORD after it"
                              : argument.starts_with('-') ? "unknown option " + shown
                                                          : "one folder only, not " + shown;
  return "dictsift-check: " + problem + "\n" + kUsage + "Try 'dictsift-check --help' for more.\n";
}

std::string notAFolderText(std::string_view folder, const Display& display) {
  return "dictsift-check: " + pathText(folder, display) +
         " is not a folder: dictsift-check takes the folder that holds config.dat (by default "
         "the working one), not a file.\n";
}

// Takes the reason as ready text, not as an errno value, and adds only a line feed after it, so
// any closing punctuation has to come with reason.
std::string folderErrorText(std::string_view folder, const std::string& reason,
                            const Display& display) {
  return "dictsift-check: " + pathText(folder, display) + ": " + reason + "\n";
}

// Does not try the conversion to EUC-JP itself: a word that textKind finds to be UTF-8 is taken to
// have failed there.
std::string wordErrorText(std::string_view typed) {
  const std::string word = "dictsift-check: " + clipped(typed, [](std::string_view bytes) {
                             return escapedBytes(bytes, '\'');
                           });
  // Bytes B4 C1, a kanji in EUC-JP, are no UTF-8 text and get this first message.
  if (textKind(typed) != TextKind::Utf8) {
    return word +
           " is not UTF-8 text, which is what the terminal types; write the word as you "
           "would read it.\n";
  }
  return word +
         " holds a character that EUC-JP cannot hold: no line of an EUC-JP dictionary "
         "holds it.\n";
}

}  // namespace dictsift
