#pragma once

#include <string>
#include <vector>

#include "check/fix.h"
#include "check/prediction.h"
#include "check/terminal_text.h"

namespace dictsift {

// What --fix did, in words: each copy written, with what to put in config.dat then, or why
// nothing was written; "Nothing to write" when no conversion is asked for.
std::string fixText(const std::vector<FixResult>& results, const Prediction& prediction,
                    const Display& display);

// What --fix did with config.dat saved under another name: renamed, or why not; empty when there
// was none.
std::string renameText(const SettingsRename& rename, const Display& display);

// The end of --fix when a copy could not be written: status 1 when a file failed, 2 when memory
// ran out.
std::string fixFailedText(ExitStatus status);

}  // namespace dictsift
