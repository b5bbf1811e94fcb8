#pragma once

#include <cstddef>
#include <vector>

#include "check/finding.h"
#include "driver/run_config.h"
#include "io/file.h"
#include "parse/byte_string.h"

namespace dictsift {

inline constexpr std::size_t kSettingsTextLimit = 4096;

// The start of config.dat as plain bytes, for what the settings do not tell: the file's
// encoding and how its tokens look. The settings themselves always come from readRunConfig.
struct SettingsText {
  bool available = false;  // false for a file without offsets, such as a pipe
  ByteString bytes;        // the first bytes, up to kSettingsTextLimit, ending before a 0x1A
};

// Reads the start of the open settings file without moving its position, so that the settings
// reader still reads it from its start. A pipe is left alone: its bytes are the reader's.
SettingsText peekSettingsText(const File& file);

// The mistakes that the settings show: a pattern that is not EUC-JP, rule 100 without one, a
// path that looks like a number; and, from the text where it is available, its encoding, words
// where numbers belong, numbers that are cut short or too large, and tokens that are not read.
std::vector<Finding> settingsMistakes(const SettingsText& text, const RunConfig& config);

}  // namespace dictsift
