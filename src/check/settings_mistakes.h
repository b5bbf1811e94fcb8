#pragma once

#include <vector>

#include "check/mistakes.h"
#include "driver/run_config.h"

namespace dictsift {

// The mistakes that config.dat shows, as the run reads it: its encoding; a pattern that is not
// EUC-JP, or rule 100 without one; a path that looks like a number; a word, a number cut short
// or too large, or nothing where a number belongs; and a token that is never read.
std::vector<Finding> settingsMistakes(const SettingsFile& settings);

}  // namespace dictsift
