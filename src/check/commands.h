#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/mistakes.h"
#include "check/terminal_text.h"

// The commands that dictsift-check prints on lines of their own, to copy into a POSIX shell: each
// does exactly what it says whatever the names hold, and writes only at names the check found
// free.
namespace dictsift {

// bytes as one word of a POSIX shell: as they are when that is safe, in single quotes otherwise.
std::string shellWord(std::string_view bytes);

// A file name as one word of a command that, copied from the display and pasted, names exactly
// these bytes, and that no program takes for an option: "./" goes before a relative name that
// begins with '-'; a name that the display shows as it is stands as a shell word; any other is
// written "$(printf '...')", its other bytes as octal escapes, plain ASCII that copies from any
// terminal. Nothing for an empty name, or one that ends in a line feed, which that form loses.
std::optional<std::string> commandWord(std::string_view name, const Display& display);

// The command that writes the conversion's copy, leaving its source as it is: sed for the
// brackets and the byte order mark, iconv for the encoding, through the part where both are
// needed. When a step fails (iconv at a character that EUC-JP cannot hold, with its message),
// the chain removes what it wrote and fails; it first creates each name it writes anew, the
// shell's noclobber refusing one that is taken by then. Nothing when a name cannot be written.
std::optional<std::string> conversionCommand(const Conversion& conversion, const Display& display);

// The command that makes a link named `link` to the file at path: ln -s.
std::optional<std::string> linkCommand(std::string_view path, std::string_view link,
                                       const Display& display);

// A name as one word of the Windows command prompt, in double quotes: printable ASCII with no '"',
// which no Windows name holds, and no '%', which the prompt expands even in quotes; nothing for
// any other.
std::optional<std::string> promptWord(std::string_view name);

// The command of the Windows command prompt that copies the file at path to `copy`, in the folder
// that the answer is about (entered first, and left after, where it is not the working one).
std::optional<std::string> copyCommand(std::string_view path, std::string_view copy,
                                       const Display& display);

// The command of the Windows command prompt that writes config.dat holding line, of the folder
// that the answer is about: "> config.dat echo LINE", the redirection first so that a number at
// the end is not taken for a stream. Nothing for a line that the prompt or echo would read as
// more than text: one with a byte that is not printable ASCII or one of & | < > ^ % ", or that
// begins with "/" or with the word on or off.
std::optional<std::string> promptSettingsCommand(std::string_view line, const Display& display);

// The command that writes config.dat holding settings.config, at settings.part first, which then
// takes config.dat's place: its bytes in printf's octal escapes, plain ASCII.
std::string settingsCommand(const NewSettings& settings);

// dictsift-check with options, for the folder that the answer is about: the folder follows them
// where it is not the working one, as the shell at hand takes a name (in double quotes for the
// Windows command prompt). Nothing when the folder cannot be named.
std::optional<std::string> checkCommand(const std::string& options, const Display& display);

// The command that asks dictsift-check --why about word again in a UTF-8 locale, for the folder
// that the answer is about: the word in printf's octal escapes, plain ASCII that copies from any
// terminal. Nothing when the folder cannot be named.
std::optional<std::string> whyInUtf8Command(std::string_view word, const Display& display);

// The command as it is pasted where the user is: in a subshell that enters the folder the answer
// is about, when that is not the working one; nothing when the folder cannot be named.
std::optional<std::string> inFolder(const std::string& command, const Display& display);

}  // namespace dictsift
