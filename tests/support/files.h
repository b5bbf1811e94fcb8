#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dictsift::support {

// Writes every byte of bytes to fd, retrying short and interrupted writes; false on an error.
// Written here, not taken from the program, so that a fault there cannot hide in a fixture.
bool writeEvery(int fd, std::string_view bytes);

// Writes bytes to path, replacing what was there; throws when it cannot.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The bytes of the file at path; empty when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

}  // namespace dictsift::support
