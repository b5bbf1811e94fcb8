#pragma once

#include <cstdint>
#include <optional>

#include "io/file.h"
#include "parse/byte_string.h"

namespace dictsift {

// The settings of one run, read from "config.dat".
struct RunConfig {
  ByteString inputPath;
  ByteString outputPath;
  std::int32_t keyField = 0;
  std::int32_t selectMode = 0;
  ByteString glossPattern;  // read only when selectMode is 100

  friend bool operator==(const RunConfig&, const RunConfig&) = default;
};

inline constexpr const char* kConfigFileName = "config.dat";

// Reads the settings from an open settings file. Its rules:
//  1. A byte 0x1A ends the text; nothing after it is read.
//  2. Tokens are separated by any run of ASCII white space; line ends are white space too.
//  3. In order: inputPath (word), outputPath (word), keyField (integer), selectMode (integer),
//     and glossPattern (word) only when selectMode is 100. The file is read no further than
//     the last of these needs: a pipe that stays open behind them does not hold the run up.
//  4. A word is a maximal run of bytes that are not white space; it has no quoting or escape.
//  5. An integer is an optional '+' or '-' and one or more digits, ending before the first byte
//     that is not a digit (which begins the next token); it must fit in 32 signed bits.
//  6. A read that finds nothing, or a malformed or out-of-range integer, fails, and so does
//     every later read: a failed word is empty and a failed integer is 0.
// Empty when the file cannot be read (a folder, an I/O error): settings cut short are a guess.
std::optional<RunConfig> readRunConfig(const File& file);

}  // namespace dictsift
