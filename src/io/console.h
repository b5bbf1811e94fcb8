#pragma once

#include <string>
#include <vector>

namespace dictsift {

// Takes the encoding of the terminal from the environment (LANG, LC_ALL, LC_CTYPE), as a
// command that reads and prints text for a person does once at its start.
void useTerminalEncoding();

// Whether the terminal shows UTF-8 text, as the environment sets it.
bool terminalIsUtf8();

// Whether the commands a person types here go to a POSIX shell, with sed, iconv and ln at hand.
bool commandsArePosix();

// The arguments of the command, the program's name left out, as typed; and whether they come in
// UTF-8 (otherwise they are the bytes typed, in whatever the terminal takes).
std::vector<std::string> commandArguments(int argc, char** argv);
bool argumentsAreUtf8();

}  // namespace dictsift
