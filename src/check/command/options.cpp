/*
 * Turns the command line into one CheckCommand, driven by a constant table of options. Parsing
 * looks each argument up in that table and acts on the flags of the row it finds, so the spelled
 * list of actions and the parser cannot disagree on names. Arguments are read left to right, and
 * the first mistake ends the reading with the argument at fault in wrong.
 */
#include "check/command/options.h"

#include <algorithm>
#include <array>
#include <utility>

#include "io/console.h"

namespace dictsift {
namespace {

using enum CheckAction;

constexpr std::array<CheckOption, 8> kOptions{{
    {"--help", "-h", "", Row::HelpOption, Help, true},
    {"--version", "", "", Row::VersionOption, Version, true},
    {"--why", "", "WORD", Row::WhyOption, Why},
    {"--missed", "", "", Row::MissedOption, Missed, false, false, true},
    {"--fix", "", "", Row::FixOption, Fix},
    {"--show", "", "", Row::ShowOption, Show},
    {"--cards", "", "", Row::CardsOption, Cards, false, true},
    {"--common", "", "", Row::CommonOption, Common, false, true},
}};

const CheckOption* optionOf(CheckAction action) {
  const auto found = std::find_if(kOptions.begin(), kOptions.end(),
                                  [&](const CheckOption& o) { return o.action == action; });
  return found == kOptions.end() ? nullptr : &*found;
}

}  // namespace

std::span<const CheckOption> checkOptions() {
  return kOptions;
}

const CheckOption* checkOptionNamed(std::string_view argument) {
  const auto found = std::find_if(kOptions.begin(), kOptions.end(), [&](const CheckOption& o) {
    // An empty alias must not be compared: an empty argument would otherwise match "--version",
    // the first row without one.
    return argument == o.name || (!o.alias.empty() && argument == o.alias);
  });
  return found == kOptions.end() ? nullptr : &*found;
}

std::vector<std::string> actionsSpelled(bool withWhatJoins) {
  std::vector<std::string> actions;
  for (const CheckOption& option : kOptions) {
    // Leaves "--why WORD", "--missed", "--fix" and "--show", the last as "--show [--missed]" where
    // what joins is asked for.
    if (option.atOnce || option.form) continue;
    std::string spelled(option.name);
    if (!option.argument.empty()) spelled += " " + std::string(option.argument);
    if (withWhatJoins && option.action == Show) {
      for (const CheckOption& after : kOptions) {
        if (after.afterShow) spelled += " [" + std::string(after.name) + "]";
      }
    }
    actions.push_back(std::move(spelled));
  }
  return actions;
}

CheckCommand parseCheckArguments(const std::vector<std::string_view>& arguments) {
  CheckCommand command;
  bool options = true;
  std::optional<std::string_view> form;  // the first form given
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const CheckOption* option = options ? checkOptionNamed(argument) : nullptr;
    if (options && isSystemHelpSwitch(argument)) option = checkOptionNamed("--help");
    // Drops whatever was read before, but a mistake further left has already returned: "--fix
    // --show --help" reports "--show".
    if (option != nullptr && option->atOnce) return {.action = option->action};
    if (options && argument == "--") {
      options = false;
      continue;
    }
    // Any form other than Cards sets common, so a third form in the table needs a case here.
    if (option != nullptr && option->form) {
      (option->action == Cards ? command.cards : command.common) = true;
      if (!form) form = option->name;
      continue;
    }
    if (option != nullptr) {
      // --show and what may follow it make one action, given in either order, each once.
      const CheckOption* before = command.action == Check ? nullptr : optionOf(command.action);
      // missedToo lets the pair join once: in "--show --missed --missed" the last falls through to
      // the error below.
      if (!command.missedToo && before != nullptr &&
          ((option->action == Show && before->afterShow) ||
           (command.action == Show && option->afterShow))) {
        command.action = Show;
        command.missedToo = true;
        continue;
      }
      if (command.action != Check) {
        command.wrong = argument;
        command.secondAction = true;
        return command;
      }
      if (!option->argument.empty()) {
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
          command.wrong = argument;
          command.lacksArgument = true;
          return command;
        }
        // Taken unread, even if it looks like an option: "--why --fix" asks about the word
        // "--fix".
        command.word = arguments[++i];
      }
      command.action = option->action;
      continue;
    }
    // A lone "-" is a folder name, as is anything after "--"; a second folder is an error.
    if ((options && argument.starts_with('-') && argument != "-") || command.folder) {
      command.wrong = argument;
      return command;
    }
    command.folder = argument;
  }
  // Checked only after the loop, since a form may come before its action, as in "--cards --show".
  if (form && command.action != Show && command.action != Missed) {
    command.wrong = form;
    command.formAlone = true;
  }
  return command;
}

}  // namespace dictsift
