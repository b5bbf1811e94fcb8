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

// The end of --fix when a copy could not be read or written: status 1.
std::string fixFailedText();

// --fix when memory ran out on the way: nothing is left written, status 2.
std::string fixMemoryText();

}  // namespace dictsift
