#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/terminal_text.h"

// The commands that dictsift-check prints on lines of their own, its own alone: each names
// exactly the folder and the word it was given, whatever they hold, as the shell at hand reads
// them.
namespace dictsift {

// bytes as one word of a POSIX shell: as they are when that is safe, in single quotes otherwise.
std::string shellWord(std::string_view bytes);

// A file name as one word of a command that, copied from the display and pasted, names exactly
// these bytes, and that no program takes for an option: "./" goes before a relative name that
// begins with '-'; a name that the display shows as it is stands as a shell word; any other is
// written "$(printf '...')", its other bytes as octal escapes, plain ASCII that copies from any
// terminal. Nothing for an empty name, or one that ends in a line feed, which that form loses.
std::optional<std::string> commandWord(std::string_view name, const Display& display);

// A name as one word of the Windows command prompt, in double quotes: printable ASCII with no '"',
// which no Windows name holds, and no '%', which the prompt expands even in quotes; nothing for
// any other.
std::optional<std::string> promptWord(std::string_view name);

// dictsift-check with options, for the folder that the answer is about: the folder follows them
// where it is not the working one, as the shell at hand takes a name (in double quotes for the
// Windows command prompt). Nothing when the folder cannot be named.
std::optional<std::string> checkCommand(const std::string& options, const Display& display);

// The command that asks dictsift-check --why about word again in a UTF-8 locale, for the folder
// that the answer is about: the word in printf's octal escapes, plain ASCII that copies from any
// terminal. Nothing when the folder cannot be named.
std::optional<std::string> whyInUtf8Command(std::string_view word, const Display& display);

}  // namespace dictsift
