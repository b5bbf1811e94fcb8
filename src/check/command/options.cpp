#include "check/command/options.h"

#include <algorithm>
#include <array>
#include <utility>

#include "io/console.h"

namespace dictsift {
namespace {

using enum CheckAction;

constexpr std::array<CheckOption, 7> kOptions{{
    {"--help", "-h", "", Row::HelpOption, Help, true},
    {"--version", "", "", Row::VersionOption, Version, true},
    {"--why", "", "WORD", Row::WhyOption, Why},
    {"--missed", "", "", Row::MissedOption, Missed},
    {"--fix", "", "", Row::FixOption, Fix},
    {"--show", "", "", Row::ShowOption, Show},
    {"--cards", "", "", Row::CardsOption, Cards, false, true},
}};

}  // namespace

std::span<const CheckOption> checkOptions() {
  return kOptions;
}

const CheckOption* checkOptionNamed(std::string_view argument) {
  const auto found = std::find_if(kOptions.begin(), kOptions.end(), [&](const CheckOption& o) {
    return argument == o.name || (!o.alias.empty() && argument == o.alias);
  });
  return found == kOptions.end() ? nullptr : &*found;
}

std::vector<std::string> actionsSpelled() {
  std::vector<std::string> actions;
  for (const CheckOption& option : kOptions) {
    if (option.atOnce || option.form) continue;
    std::string spelled(option.name);
    if (!option.argument.empty()) spelled += " " + std::string(option.argument);
    actions.push_back(std::move(spelled));
  }
  return actions;
}

CheckCommand parseCheckArguments(const std::vector<std::string_view>& arguments) {
  CheckCommand command;
  bool options = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const CheckOption* option = options ? checkOptionNamed(argument) : nullptr;
    if (options && isSystemHelpSwitch(argument)) option = checkOptionNamed("--help");
    if (option != nullptr && option->atOnce) return {.action = option->action};
    if (options && argument == "--") {
      options = false;
      continue;
    }
    if (option != nullptr && option->form) {
      command.cards = true;
      continue;
    }
    if (option != nullptr) {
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
        command.word = arguments[++i];
      }
      command.action = option->action;
      continue;
    }
    if ((options && argument.starts_with('-') && argument != "-") || command.folder) {
      command.wrong = argument;
      return command;
    }
    command.folder = argument;
  }
  if (command.cards && command.action != Show && command.action != Missed) {
    command.wrong = "--cards";
    command.formAlone = true;
  }
  return command;
}

}  // namespace dictsift
