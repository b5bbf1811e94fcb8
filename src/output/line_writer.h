#pragma once

#include <cstdint>
#include <string_view>

#include "io/file.h"

namespace dictsift {

// A file written line by line, and how many bytes its whole lines take so far.
struct LineWriter {
  File file;
  std::uint64_t wholeLines = 0;
};

// Writes line and the line end CR LF, handed to the system at once so that the finished line has
// left the program before the next is written. When the write fails, even part of the way
// through, a regular file is cut back to the end of its last whole line: it then holds whole
// lines only. 0, or why the write failed.
IoError writeLine(LineWriter& writer, std::string_view line);

// Closes the file: 0, or why the close failed.
IoError finishLines(LineWriter& writer);

}  // namespace dictsift
