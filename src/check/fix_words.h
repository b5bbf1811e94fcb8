#pragma once

#include <string>
#include <vector>

#include "check/fix.h"
#include "check/prediction.h"
#include "check/terminal_text.h"

namespace dictsift {

// What one round of --fix wrote, in words: each copy and link, config.dat's new text and where
// the old one is kept, or why a write failed.
std::string fixText(const std::vector<FixResult>& results, const Prediction& prediction,
                    const Display& display);

// What --fix says when it writes nothing: that there is nothing to mend, or that it mends none
// of the mistakes that follow.
std::string nothingToWriteText(const Prediction& prediction);

// What --fix did with config.dat saved under another name: renamed, or why not; empty when there
// was none.
std::string renameText(const SettingsRename& rename, const Display& display);

// What --fix says when it stops with a mend still to write.
std::string stoppedText();

// The end of --fix when a file could not be written: status 1 when a file failed, 2 when memory
// ran out.
std::string fixFailedText(ExitStatus status);

}  // namespace dictsift
