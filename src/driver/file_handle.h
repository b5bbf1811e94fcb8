#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

#include "parse/byte_string.h"

namespace dictsift {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// An open file, closed when the handle goes; closeFile closes it early and reports errors.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens path for reading bytes. Empty when it cannot be opened, and always for a path holding
// a 0x00 byte: such a name is no file name, and cutting it short would open another file.
// Throws std::bad_alloc when the open fails for lack of memory.
FileHandle openForReading(std::string_view path);

// Creates path, or empties it if present, for writing bytes; empty as openForReading is.
FileHandle openForWriting(std::string_view path);

// Hands line and the line end CR LF to the operating system in one call, so that every finished
// line has left the program before the next is written; false on any error. Use no buffered
// stream output on the same file.
bool writeLine(std::FILE* file, std::string_view line);

// Closes the file and empties the handle; false when the close, or the flush it makes, failed.
bool closeFile(FileHandle& file);

}  // namespace dictsift
