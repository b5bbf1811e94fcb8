#include <string>
#include <string_view>
#include <vector>

#include "check/command/check_command.h"
#include "io/console.h"

// Tells what a run of dictsift would do; see dictsift-check(1).
int main(int argc, char** argv) {
  // Text from the files is shown, and the word of --why read, in the terminal's encoding.
  dictsift::useTerminalEncoding();
  const dictsift::Display display{dictsift::terminalIsUtf8(), dictsift::commandsArePosix()};
  const std::vector<std::string> typed = dictsift::commandArguments(argc, argv);
  const std::vector<std::string_view> arguments(typed.begin(), typed.end());
  return dictsift::runCheckCommand(arguments, DICTSIFT_VERSION, display);
}
