#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>

#include "io/file.h"

namespace dictsift {

// What ends every line written.
inline constexpr std::string_view kLineEnd = "\r\n";

// A file written line by line, and how many bytes its whole lines take so far.
struct LineWriter {
  File file;
  std::uint64_t wholeLineBytes = 0;
};

// Writes line and the line end CR LF, handed to the system at once so that the finished line has
// left the program before the next is written. When the write fails, even part of the way
// through, a regular file is cut back to the end of its last whole line: it then holds whole
// lines only. 0, or why the write failed.
IoError writeLine(LineWriter& writer, std::string_view line);

// Closes the file: 0, or why the close failed.
IoError finishLines(LineWriter& writer);

// Whatever takes the lines of a file one at a time, each with its line end: a file being
// written, or a judgement of one that writes nothing. 0, or why the line could not be written.
template <class Sink>
concept LineSink = requires(Sink& sink, std::string_view line) {
  { sink.writeLine(line) } -> std::same_as<IoError>;
};

}  // namespace dictsift
