#pragma once

#include "io/file.h"

// The few system calls on which the file layer is built, one source per system implementing
// them; nothing outside src/io uses them.
namespace dictsift {

// Opens the file of a 0x00-ended name, for reading or, created or emptied, for writing; the
// descriptor, or -1 with `error` telling why.
int openDescriptor(const char* name, bool forWriting, IoError& error);

// Closes a descriptor: 0, or why the close failed.
IoError closeDescriptor(int descriptor);

}  // namespace dictsift
