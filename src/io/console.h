#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace dictsift {

// Takes the encoding of the terminal from the environment (LANG, LC_ALL, LC_CTYPE), as a
// command that reads and prints text for a person does once at its start. The Windows console is
// left as it is: text goes to it as characters (writeText), whatever its code page.
void useTerminalEncoding();

// Whether the terminal shows UTF-8 text, as the environment sets it; always on Windows, where a
// console is written characters and a file or pipe gets UTF-8.
bool terminalIsUtf8();

// Writes text to a standard stream and flushes it: to a Windows console as the characters of the
// UTF-8 text, anywhere else as its bytes. False when not all of it went out.
bool writeText(std::FILE* stream, std::string_view text);

// Makes stream write the bytes it is given as they are, where the system would turn each line
// feed into CR LF (binary mode on Windows).
void writeBytesAsTheyAre(std::FILE* stream);

// Whether a lone argument asks for help as the system's own commands take it: "/?" on Windows.
bool isSystemHelpSwitch(std::string_view argument);

// Whether the commands a person types here go to a POSIX shell, with sed, iconv and ln at hand.
bool commandsArePosix();

// The arguments of the command, the program's name left out, as typed; and whether they come in
// UTF-8 (otherwise they are the bytes typed, in whatever the terminal takes).
std::vector<std::string> commandArguments(int argc, char** argv);
bool argumentsAreUtf8();

}  // namespace dictsift
