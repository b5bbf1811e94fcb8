#pragma once

#include <cstddef>
#include <string_view>

#include "io/file.h"

// The few system calls on which the file layer is built, one source per system implementing
// them; nothing outside src/io uses them.
namespace dictsift {

// How a file is opened.
enum class OpenMode { Read, ReadUnlessSpecial, Write };

// Opens the file of a 0x00-ended name, for reading or, created or emptied, for writing; the
// descriptor, or -1 with `error` telling why. ReadUnlessSpecial waits for nothing and leaves a
// named pipe or a device unopened: -1, no error, and `special` telling what it is.
int openDescriptor(const char* name, OpenMode mode, IoError& error, SpecialFile& special);

// Closes a descriptor: 0, or why the close failed.
IoError closeDescriptor(int descriptor);

// Hands size bytes to the system, retrying short and interrupted writes; `written` counts what
// went out. 0, or why a write failed (EIO for one that took nothing).
IoError writeBytes(int descriptor, const char* bytes, std::size_t size, std::size_t& written);

// The same for two pieces, each written straight from where it is.
IoError writeParts(int descriptor, std::string_view first, std::string_view second,
                   std::size_t& written);

}  // namespace dictsift
