#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dictsift {

// The encodings that the program converts between, for people to read and type: the files are
// never converted.
enum class TextCode { EucJp, Utf8 };

// Takes the encoding of text from the environment (LANG, LC_ALL, LC_CTYPE), as a command that
// reads and prints text for a person does once at its start.
void useTerminalEncoding();

// Whether the terminal shows UTF-8 text, as the environment sets it.
bool terminalIsUtf8();

// Whether the commands a person types here go to a POSIX shell, with sed, iconv and ln at hand.
bool commandsArePosix();

// The arguments of the command, the program's name left out, as typed; and whether they come in
// UTF-8 (otherwise they are the bytes typed, in whatever the terminal takes).
std::vector<std::string> commandArguments(int argc, char** argv);
bool argumentsAreUtf8();

// text converted from one encoding to the other; nothing when a byte sequence is no character of
// `from`, or a character has no form in `to`.
std::optional<std::string> convertText(std::string_view text, TextCode from, TextCode to);

}  // namespace dictsift
