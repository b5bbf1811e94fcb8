/*
 * Decides from the arguments whether to print the usage, print the version or do the run, and
 * returns the exit status. The usage is put together on request from the setting tables of
 * keyFieldValues and selectModeValues, so its numbers and names follow those tables. Printing
 * paths return before runDictsift is reached.
 */
#include "driver/command_line.h"

#include <cstdio>
#include <string>

#include "driver/run.h"
#include "driver/setting_values.h"
#include "io/console.h"
#include "io/manual_place.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// The numbers of a setting and what they mean, as "0 headword, 1 reading, 2 gloss".
std::string keyFieldsText() {
  std::string text;
  for (const KeyFieldValue& value : keyFieldValues()) {
    // The separator goes before every entry but the first, so none trails at the end.
    if (!text.empty()) text += ", ";
    text += std::to_string(value.value) + " " + std::string(value.name);
  }
  return text;
}

// "1 verbs, 2 i-adjectives, 100 glosses holding PATTERN", and the rule of every other number.
std::string selectModesText(std::string_view indent) {
  std::string text;
  // The SelectAll entry stands for every number not listed, so it is held back here and put last,
  // wherever the table has it.
  std::string otherwise;
  for (const SelectModeValue& value : selectModeValues()) {
    if (value.rule == SelectionRule::SelectAll) {
      otherwise = "any other number " + std::string(value.name);
      continue;
    }
    if (!text.empty()) text += ", ";
    text += std::to_string(value.value) + " " + std::string(value.name);
    // This mode is the one that takes a further value from config.dat, so its entry names PATTERN.
    if (value.rule == SelectionRule::SelectGlossContains) text += " PATTERN";
  }
  // The catch-all starts a line of its own, and indent brings it under the first entry.
  return text + ";\n" + std::string(indent) + otherwise;
}

bool print(const std::string& text) {
  return writeText(stdout, text);
}

}  // namespace

// Both labels with their padding are 14 columns wide ("  KEYFIELD    " is 2 + 8 + 4), and so is
// the indent given to selectModesText; a change to one needs the others changed too, or the
// continuation lines no longer align.
std::string dictsiftHelpText(const ManualPlace& manual) {
  return "Usage: dictsift\n"
         "\n"
         "Reads its settings from config.dat in the working folder, reads the whole\n"
         "dictionary named there, and writes the lines that the rule keeps, in key order,\n"
         "to the output file named there, and the counts to report.euc. It prints\n"
         "nothing: the exit status tells how the run went (0 completed, 1 a file could\n"
         "not be opened, read, written or closed, 2 memory ran out).\n"
         "\n"
         "config.dat holds: INPUT OUTPUT KEYFIELD SELECTMODE, and PATTERN after " +
         std::to_string(selectModeValueOf(SelectionRule::SelectGlossContains).value) +
         ".\n"
         "  KEYFIELD    " +
         keyFieldsText() +
         ";\n"
         "              any other number keeps the input order\n"
         "  SELECTMODE  " +
         selectModesText("              ") +
         "\n"
         "\n"
         "dictsift-check, run in the same folder, tells what a run would do and names\n"
         "every mistake it finds, writing nothing: dictsift-check && dictsift\n"
         "\n"
         "dictsift takes no other option and ignores any other arguments.\n" +
         "The manual: " + manual.name + (manual.besideProgram ? " beside this program.\n" : ".\n");
}

int runDictsiftCommand(const std::vector<std::string_view>& arguments, std::string_view version) {
  // The size is tested first, as arguments[0] does not exist in an empty list. Two arguments, such
  // as --help --version, match neither test and start a normal run.
  if (arguments.size() == 1 &&
      (arguments[0] == "--help" || arguments[0] == "-h" || isSystemHelpSwitch(arguments[0]))) {
    return print(dictsiftHelpText(manualPlace("dictsift"))) ? 0 : 1;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    return print("dictsift " + std::string(version) + "\n") ? 0 : 1;
  }
  // The run's result is itself the exit status, so its numeric values must stay those that the
  // usage text lists: 0, 1 and 2.
  return static_cast<int>(runDictsift());
}

}  // namespace dictsift
