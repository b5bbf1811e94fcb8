#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/words/said.h"

// The one renderer: a saying of the table, its facts filled in as the display shows them; and
// the ways bytes are shown on a terminal, which it draws on.
namespace dictsift {

// What the answer is shown on: whether the terminal takes UTF-8, whether the commands a person
// types there go to a POSIX shell (otherwise the Windows command prompt), and the folder that the
// answer is about as the person named it, where that is not the working one: the commands go
// there first.
struct Display {
  bool utf8 = false;
  bool posixShell = true;
  std::string commandFolder{};
};

// The saying's row with each {fact} in it replaced by the fact as the display shows it; what a
// fact puts in is not read again. A fact the saying does not give stays as its name in braces.
std::string rendered(const Said& said, const Display& display);

// The same, wrapped into lines of at most kLineWidth columns, the first beginning with `first`
// and the others with `rest`; it ends with a line feed.
std::string renderedLines(const Said& said, const Display& display, std::string_view first = "",
                          std::string_view rest = "");

// dictsift-check with options, for the folder that the answer is about: the folder follows them
// where it is not the working one, as the shell at hand takes a name (in double quotes for the
// Windows command prompt). Nothing when the folder cannot be named so: a name that the display
// does not show as it is, or one that the command prompt would change.
std::optional<std::string> commandText(std::string_view options, const Display& display);

// Bytes made visible: printable ASCII as it is, backslash and the quote escaped, tab, carriage
// return and line feed as \t \r \n, and every other byte as \xHH; but on a UTF-8 display, the
// EUC-JP characters as the characters they are. A quote of '\0' adds no quotes.
std::string shownText(std::string_view bytes, char quote, const Display& display);

// The same with every byte from 0x80 up as \xHH, whatever the display takes: where the bytes are
// the point.
std::string escapedBytes(std::string_view bytes, char quote);

// A file name as the file system holds it: printable ASCII as it is, and on a UTF-8 display the
// UTF-8 characters that show; every other byte as \xHH, so that a name in EUC-JP bytes cannot
// pass for a UTF-8 one, and no control byte reaches the terminal. Where the commands go to no
// POSIX shell (Windows), a backslash is shown as it is, as paths write it.
std::string nameText(std::string_view bytes, char quote, const Display& display);

// Whether the display shows these bytes as they are, so that what is copied from it is they: all
// printable ASCII, or on a UTF-8 display UTF-8 text whose characters nameText shows as they are.
bool showsAsItIs(std::string_view bytes, const Display& display);

// Whether every byte is printable ASCII, 20 to 7E.
bool isPrintableAscii(std::string_view bytes);

// The most bytes of a name, a token or the pattern that the answer shows in its words: a longer
// one is shown by its first bytes and its length, so that the answer stays small.
inline constexpr std::size_t kShownTokenBytes = 200;

// A path as the run would use it: as nameText shows it, and in quotes only when it is empty.
std::string pathText(std::string_view path, const Display& display);

// value in hexadecimal, with at least `fewest` digits, in capitals where upper holds: "1F600".
std::string hexDigits(std::uint64_t value, std::size_t fewest, bool upper);

// The bytes in hexadecimal, two digits each, separated by spaces: "ef bb bf".
std::string hexBytes(std::string_view bytes);

// A count with its thousands grouped: "19,983".
std::string groupedCount(std::uint64_t count);

// The columns that a word of UTF-8 text takes on a terminal: one for each character, two for
// those of three and four bytes, which are the wide Japanese ones here.
std::size_t columnsOf(std::string_view word);

// The line width that text is wrapped to.
inline constexpr std::size_t kLineWidth = 78;

// Wraps text into lines of at most kLineWidth columns, breaking at spaces, the first line
// starting with `first` and the others with `rest`; ends with a line feed.
std::string wrapped(std::string_view text, std::string_view first, std::string_view rest);

}  // namespace dictsift
