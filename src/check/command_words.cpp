/*
 * Puts together the messages of dictsift-check about its own command line, with the wording held
 * in the functions themselves. Each function returns its text and prints nothing, so the choice of
 * stream and exit status is left to the caller. Paths go through pathText, and words that were not
 * understood through nameText or escapedBytes, before they join a message. The usage is built from
 * the table of options and is shared by --help and the usage error, while the long paragraphs of
 * the help are fixed text.
 */
#include "check/command_words.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "check/encoding.h"
#include "check/options.h"

namespace dictsift {
namespace {

// The usage, from the table of options, wrapped under the program's name.
std::string usage() {
  std::vector<std::string> parts;
  for (const CheckOption& option : checkOptions()) {
    if (!option.atOnce) continue;
    // An option with an alias reads [alias|name], and one without reads [name].
    parts.push_back("[" + (option.alias.empty() ? "" : std::string(option.alias) + "|") +
                    std::string(option.name) + "]");
  }
  std::string group;
  // An empty group marks the first action, which opens the bracket; a later one is set off by a
  // bar, so A, B and C give [A | B | C] once the bracket is closed.
  for (const std::string& action : actionsSpelled()) {
    group += (group.empty() ? "[" : " | ") + action;
  }
  parts.push_back(group + "]");
  for (const CheckOption& option : checkOptions()) {
    if (option.form) parts.push_back("[" + std::string(option.name) + "]");
  }
  parts.emplace_back("[FOLDER]");
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : " ") + part;
  // The second prefix is blank and as wide as the first, so that later lines start under the first
  // option; a change to the one needs the same change in the width of the other.
  return wrapped(line, "Usage: dictsift-check ", "                      ");
}

// The options, each on a line with its help, from the table.
std::string optionLines() {
  std::string text;
  for (const CheckOption& option : checkOptions()) {
    std::string spelled = option.alias.empty() ? "" : std::string(option.alias) + ", ";
    spelled += std::string(option.name);
    if (!option.argument.empty()) spelled += " " + std::string(option.argument);
    std::string line = "  " + spelled;
    // The help starts at column 14 for short options and two blanks after longer ones: a line of
    // 10 characters is padded to 14, one of 18 to 20.
    line.resize(std::max<std::size_t>(line.size() + 2, 14), ' ');
    text += line + std::string(option.help) + "\n";
  }
  return text;
}

}  // namespace

// The paragraphs are literals that the compiler joins, so a piece that another follows needs its
// own space at the end. The statuses and what the options do are spelled out by hand here, unlike
// the option list, and have to be kept in step with the code behind them.
std::string helpText(const std::string& manual, const std::string& runManual) {
  return usage() + "\n" +
         wrapped(
             "Tells what a run of dictsift in FOLDER (by default the working folder) would "
             "do: the settings as read from config.dat, what happens to each file, the "
             "counts that the report would hold, and the mistakes it finds. It reads "
             "config.dat and the dictionary as dictsift does, and, but for --fix, writes "
             "nothing.",
             "", "") +
         "\n" +
         wrapped(
             "With --why WORD it shows each line whose headword or reading is WORD, how it "
             "is split, and why the rule keeps it or not. With --missed it lists each line "
             "that the dictionary tags as a verb or an i-adjective and that the rule for "
             "them does not keep, with why. With --fix it mends what the answer says it "
             "mends: a converted copy of the dictionary, or a link to it, at a new name, and "
             "config.dat rewritten, the old one kept; then it checks again. It replaces no "
             "file but config.dat. With --show it shows the output that config.dat names as "
             "text for this terminal, and nothing else. With --cards, --show and --missed "
             "give their lines as flash cards: headword, reading and gloss, separated by "
             "tabs, in UTF-8.",
             "", "") +
         "\n" +
         wrapped(
             "Exit status: 0 the run completes and no mistake is found; 1 the run fails, as "
             "a file cannot be opened, read or written; 2 memory runs out; 3 the run "
             "completes, but a mistake is found; 64 a wrong argument. So dictsift-check && "
             "dictsift runs dictsift only when the check finds nothing wrong. --fix ends "
             "with 1 when a file cannot be written, with 2 when memory runs out, and "
             "otherwise as the check would for the folder it leaves, so dictsift-check --fix "
             "&& dictsift does the whole job. --show ends with 0 once it has shown the "
             "output, and with 1 when it cannot.",
             "", "") +
         "\n" + optionLines() + "\n" +
         wrapped("The manual: " + manual + "; for the settings and the rules, " + runManual + ".",
                 "", "");
}

std::string showNoSettingsText() {
  return "dictsift-check: config.dat does not name an output to show; run dictsift-check "
         "without options to see why.\n";
}

std::string showDashText() {
  return "dictsift-check: the output is \"-\", which names no file to show.\n";
}

std::string showNoFileText(std::string_view path, int reason, const Display& display) {
  // reason is an errno value. Only ENOENT brings the hint to run dictsift, since a run would
  // create the missing file; after another error, such as EACCES, the hint would mislead.
  return "dictsift-check: " + pathText(path, display) + ": " + std::strerror(reason) +
         (reason == ENOENT ? "; run dictsift first.\n" : ".\n");
}

std::string showSpecialFileText(std::string_view path, const Display& display) {
  return "dictsift-check: " + pathText(path, display) +
         " is a named pipe or a device, which --show does not read.\n";
}

std::string streamIntoInputText(bool errorStream, std::string_view path, const Display& display) {
  return "dictsift-check: its " + std::string(errorStream ? "standard error" : "standard output") +
         " goes into " + pathText(path, display) +
         ", a file that it reads: nothing was written. Send it to another file.\n";
}

std::string versionText(std::string_view version) {
  return "dictsift-check " + std::string(version) + "\n";
}

std::string usageErrorText(const CheckCommand& command, const Display& display) {
  const std::string_view argument = command.wrong.value_or("");
  // The argument can hold whatever bytes were typed, so it is quoted and clipped for the messages
  // that repeat an argument not understood. Without a wrong argument the view is empty.
  const std::string shown =
      clipped(argument, [&](std::string_view bytes) { return nameText(bytes, '\'', display); });
  std::string problem;
  if (command.secondAction) {
    problem = listed(actionsSpelled(), " and ") + " go one at a time";
  } else if (command.formAlone) {
    problem = "--cards goes with --show or --missed";
  } else if (command.lacksArgument) {
    // The table names what should follow the option; the null check covers a name that the table
    // does not have, for which the plain word "argument" stands in.
    const CheckOption* option = checkOptionNamed(argument);
    problem = std::string(argument) + " takes one " +
              std::string(option != nullptr ? option->argument : "argument") + " after it";
  } else {
    // What begins with '-' is taken as meant for an option, a lone '-' included; anything else is
    // one folder too many.
    problem =
        argument.starts_with('-') ? "unknown option " + shown : "one folder only, not " + shown;
  }
  return "dictsift-check: " + problem + "\n" + usage() + "Try 'dictsift-check --help' for more.\n";
}

std::string notAFolderText(std::string_view folder, const Display& display) {
  return "dictsift-check: " + pathText(folder, display) +
         " is not a folder: dictsift-check takes the folder that holds config.dat (by default "
         "the working one), not a file.\n";
}

std::string folderErrorText(std::string_view folder, const std::string& reason,
                            const Display& display) {
  return "dictsift-check: " + pathText(folder, display) + ": " + reason + "\n";
}

std::string wordErrorText(std::string_view typed) {
  const std::string word = "dictsift-check: " + clipped(typed, [](std::string_view bytes) {
                             return escapedBytes(bytes, '\'');
                           });
  // The word has already been refused by the time this is called; its kind only picks which of the
  // two reasons is given.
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
