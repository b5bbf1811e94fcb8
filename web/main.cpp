#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "check/command/check_command.h"
#include "driver/command_line.h"
#include "io/console.h"
#include "io/file.h"

// The page's one program, called again and again in the same module: its first argument names
// which of the two programs runs (dictsift or dictsift-check), and the rest are that program's
// own. The module outlives each call, so what a call printed is flushed before it returns.
int main(int argc, char** argv) {
  const std::vector<std::string> typed = dictsift::commandArguments(argc, argv);
  const std::string_view program = typed.empty() ? std::string_view() : typed.front();
  const std::vector<std::string_view> arguments(typed.begin() + (typed.empty() ? 0 : 1),
                                                typed.end());
  int status = 2;
  if (program == "dictsift") {
    dictsift::failWritesInsteadOfSignals();
    status = dictsift::runDictsiftCommand(arguments, DICTSIFT_VERSION);
  } else if (program == "dictsift-check") {
    dictsift::useTerminalEncoding();
    const dictsift::Display display{dictsift::terminalIsUtf8(), dictsift::commandsArePosix()};
    status = dictsift::runCheckCommand(arguments, DICTSIFT_VERSION, display);
  } else {
    std::fputs("The first argument names the program: dictsift or dictsift-check.\n", stderr);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}
