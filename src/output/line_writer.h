#pragma once

#include <string_view>

#include "io/file.h"

namespace dictsift {

// Writes line and the line end CR LF, handed to the system at once so that the finished line has
// left the program before the next is written. False on any error.
bool writeLine(const File& file, std::string_view line);

}  // namespace dictsift
