#pragma once

#include <string>
#include <string_view>

#include "check/mistakes.h"
#include "driver/run_config.h"

// The commands and settings lines that dictsift-check prints on lines of their own, to copy.
namespace dictsift {

// bytes as one word of a POSIX shell: as they are when that is safe, in single quotes otherwise.
std::string shellWord(std::string_view bytes);

// A command for a POSIX shell, in any locale, that writes the converted copy that conversion
// describes, leaving the source as it is. When a character has no EUC-JP form, the command
// fails with iconv's message and leaves no file at the copy's name.
std::string conversionCommand(const Conversion& conversion);

// A name in the working folder for the file at path, with a hyphen for each space: a name that
// config.dat can hold.
std::string nameWithoutSpaces(std::string_view path);

// The command that gives the file at path that name, as a link.
std::string linkCommand(std::string_view path);

// The line that config.dat should hold to read inputPath, the other settings as they are.
// config.dat knows no quoting: each setting is written as its bytes, which hold no white space.
std::string settingsLine(std::string_view inputPath, const RunConfig& config);

}  // namespace dictsift
