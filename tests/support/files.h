#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "io/file.h"

namespace dictsift::support {

// Writes bytes to path, replacing what was there; throws when it cannot.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The bytes of the file at path; empty when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// An open file holding bytes, read from its start: an anonymous file in memory.
File fileHolding(std::string_view bytes);

}  // namespace dictsift::support
