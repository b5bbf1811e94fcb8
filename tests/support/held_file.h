#pragma once

#include <string_view>

#include "io/file.h"

namespace dictsift::support {

// An open file holding bytes, read from its start: an anonymous file in memory.
File fileHolding(std::string_view bytes);

}  // namespace dictsift::support
