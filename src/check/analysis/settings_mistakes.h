#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "check/analysis/findings.h"
#include "check/analysis/free_names.h"
#include "check/folder/folder.h"
#include "driver/run_config.h"

namespace dictsift {

// The mistakes that config.dat shows, as the run reads it: its encoding; a pattern that is not
// EUC-JP, or rule 100 without one; a comment, quotes or a path cut at a space; a path that looks
// like a number; a word, a number cut short or too large, or nothing where a number belongs; and
// a token that is never read. The names that its mends write at are claimed in `taken`.
std::vector<Finding> settingsMistakes(const SettingsFile& settings, const TakenFiles& taken);

// The largest config.dat that --fix rewrites: settings are a line.
inline constexpr std::size_t kLargestSettings = std::size_t{1} << 20;

// The text of config.dat with the edits made (of two that overlap, the one that begins first)
// and then written again as recode says; nothing when UTF-16 text holds more than ASCII.
std::optional<ByteString> rewrittenSettings(std::string_view text, std::vector<SettingsEdit> edits,
                                            SettingsRecode recode);

// A text of mostly ASCII characters in UTF-16: of its first 64 bytes (4 at least), a quarter or
// more are 00 bytes.
bool looksLikeUtf16(std::string_view text);

}  // namespace dictsift
