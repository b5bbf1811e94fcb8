#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "check/analysis/free_names.h"
#include "check/command/check_command.h"
#include "driver/command_line.h"
#include "io/console.h"
#include "io/file.h"

namespace {

// The rule of `list-name RULE`, a number as config.dat holds it; false for any other text.
bool readRule(std::string_view typed, std::int32_t& rule) {
  const char* end = typed.data() + typed.size();
  const auto [stop, error] = std::from_chars(typed.data(), end, rule);
  return !typed.empty() && error == std::errc() && stop == end;
}

}  // namespace

// The page's one program, called again and again in the same module: its first argument names
// which of the two programs runs (dictsift or dictsift-check), and the rest are that program's
// own; or it is `list-name RULE`, which prints the name that dictsift-check gives the list RULE
// keeps (verbs.euc for 1), so that the page names its output as the check does. The module
// outlives each call, so what a call printed is flushed before it returns.
int main(int argc, char** argv) {
  const std::vector<std::string> typed = dictsift::commandArguments(argc, argv);
  const std::string_view program = typed.empty() ? std::string_view() : typed.front();
  const std::vector<std::string_view> arguments(typed.begin() + (typed.empty() ? 0 : 1),
                                                typed.end());
  int status = 2;
  std::int32_t rule = 0;
  if (program == "dictsift") {
    dictsift::failWritesInsteadOfSignals();
    status = dictsift::runDictsiftCommand(arguments, DICTSIFT_VERSION);
  } else if (program == "dictsift-check") {
    dictsift::useTerminalEncoding();
    const dictsift::Display display{dictsift::terminalIsUtf8(), dictsift::commandsArePosix()};
    status = dictsift::runCheckCommand(arguments, DICTSIFT_VERSION, display);
  } else if (program == "list-name" && arguments.size() == 1 && readRule(arguments[0], rule)) {
    std::fputs(dictsift::listName(rule, 0).c_str(), stdout);
    status = 0;
  } else {
    std::fputs(
        "The first argument names the program, dictsift or dictsift-check, or is list-name "
        "followed by a rule's number.\n",
        stderr);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}
