#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/words/said.h"

// dictsift-check's options, one table that the parsing, --help, the usage and its errors, and
// Windows' /? all read.
namespace dictsift {

// What a command line asks dictsift-check to do.
enum class CheckAction { Check, Help, Version, Why, Missed, Fix, Show, Cards, Common };

struct CheckOption {
  std::string_view name;      // "--why"
  std::string_view alias;     // "-h", or empty
  std::string_view argument;  // what it takes after it, "WORD", or empty
  Row help;                   // its line in --help
  CheckAction action;
  bool atOnce = false;  // acts as soon as it is read, whatever else the line holds (help, version)
  bool form = false;    // says how another action shows its lines, rather than being one
  bool afterShow = false;  // may go with --show, which then gives its lines after the list's
};

// Every option, in the order --help lists them.
std::span<const CheckOption> checkOptions();

// The option that argument names, by its name or alias; null for none.
const CheckOption* checkOptionNamed(std::string_view argument);

// The actions that go one at a time, spelled as typed with their argument: "--why WORD",
// "--missed" ..., and with what may go with it in brackets, where asked: "--show [--missed]".
std::vector<std::string> actionsSpelled(bool withWhatJoins = false);

// A command line as read: the action with its word, the folder, or what is wrong with it.
struct CheckCommand {
  CheckAction action = CheckAction::Check;
  std::optional<std::string_view> folder{};
  std::string_view word{};  // the argument of the option that takes one
  bool cards = false;       // --show or --missed as flash cards
  bool common = false;      // --show or --missed: only the entries marked common
  bool missedToo = false;   // --show with --missed: the list, then the lines it misses
  // What is wrong, where something is: the argument at fault, and whether it asks for an action
  // after another, or is an option that lacks its argument.
  std::optional<std::string_view> wrong{};
  bool secondAction = false;
  bool lacksArgument = false;
  bool formAlone = false;  // a form given without the action it is for: wrong names it
};

// Reads the arguments: an option that acts at once does so (a lone "/?" on Windows is --help);
// "--" ends the options; an option's argument is the next one, and must not be empty; one
// action at most, but for --show with --missed (in either order, the action Show), and one
// folder at most.
CheckCommand parseCheckArguments(const std::vector<std::string_view>& arguments);

}  // namespace dictsift
