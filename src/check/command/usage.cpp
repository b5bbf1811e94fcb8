/*
 * Builds the text that dictsift-check prints for --help and for a command line it cannot take.
 * Both texts share the usage, which is put together at each call from the table behind
 * checkOptions(), so the table decides what is listed. The sentences come from rows of a word
 * table, filled with facts by say() or with() and laid out by rendered() or renderedLines(). For
 * an error, the flags of the parsed command choose a row, which goes into the general error row
 * ahead of the usage.
 */
#include "check/command/usage.h"

#include <algorithm>
#include <vector>

namespace dictsift {
namespace {

using F = Fact;

// The usage, from the table of options, wrapped under the program's name.
std::string usage() {
  std::vector<std::string> parts;
  for (const CheckOption& option : checkOptions()) {
    if (!option.atOnce) continue;
    parts.push_back("[" + (option.alias.empty() ? "" : std::string(option.alias) + "|") +
                    std::string(option.name) + "]");
  }
  // The actions share one pair of brackets, as [A | B | C], because only one can be given at a
  // time; the forms get brackets of their own, since they go along with an action.
  std::string group;
  for (const std::string& action : actionsSpelled(true)) {
    group += (group.empty() ? "[" : " | ") + action;
  }
  parts.push_back(group + "]");
  for (const CheckOption& option : checkOptions()) {
    if (option.form) parts.push_back("[" + std::string(option.name) + "]");
  }
  parts.emplace_back("[FOLDER]");
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : " ") + part;
  return renderedLines(say(Row::Usage, F::name, line), Display{}, "", "                      ");
}

// The options, each on a line with its help, from the table.
std::string optionLines() {
  std::string text;
  for (const CheckOption& option : checkOptions()) {
    std::string spelled = option.alias.empty() ? "" : std::string(option.alias) + ", ";
    spelled += std::string(option.name);
    if (!option.argument.empty()) spelled += " " + std::string(option.argument);
    std::string line = "  " + spelled;
    // At least two spaces part an option from its help, and short ones are padded to 14 columns: 8
    // characters grow to 14, while 20 grow to 22.
    line.resize(std::max<std::size_t>(line.size() + 2, 14), ' ');
    text += line + rendered(Said(option.help), Display{}) + "\n";
  }
  return text;
}

// What is wrong with the command line.
Said problemOf(const CheckCommand& command) {
  const std::string_view argument = command.wrong.value_or("");
  // The first flag set, in this order, names the problem; with none set, the argument itself is
  // the problem.
  if (command.secondAction) {
    std::vector<Said> actions;
    for (const std::string& action : actionsSpelled()) {
      actions.push_back(say(Row::TextShown, F::text, action));
    }
    return say(Row::OneAtATime, F::actions, std::move(actions));
  }
  if (command.formAlone) return say(Row::FormAlone, F::name, argument);
  if (command.lacksArgument) {
    const CheckOption* option = checkOptionNamed(argument);
    return Said(Row::TakesArgument)
        .with(F::name, argument)
        .with(F::argument, option != nullptr ? option->argument : "argument");
  }
  return say(argument.starts_with('-') ? Row::UnknownOption : Row::OneFolder, F::word, argument);
}

}  // namespace

std::string helpText(const ManualPlace& manual, const ManualPlace& runManual) {
  const Display display;
  return usage() + "\n" + renderedLines(Said(Row::HelpDoes), display) + "\n" +
         renderedLines(Said(Row::HelpActions), display) + "\n" +
         renderedLines(Said(Row::HelpStatuses), display) + "\n" + optionLines() + "\n" +
         renderedLines(Said(manual.besideProgram ? Row::HelpManualBeside : Row::HelpManual)
                           .with(F::name, manual.name)
                           .with(F::other, runManual.name),
                       display);
}

std::string usageErrorText(const CheckCommand& command, const Display& display) {
  return renderedLines(say(Row::UsageError, F::said, problemOf(command)), display) + usage() +
         rendered(Said(Row::TryHelp), display) + "\n";
}

}  // namespace dictsift
