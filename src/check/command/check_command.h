#pragma once

#include <string_view>
#include <vector>

#include "check/words/render.h"

namespace dictsift {

// dictsift-check with its arguments (the program name left out), answering on display:
// --help and --version print and give 0; one folder, or none for the working one, prints what a
// run of dictsift there would do and gives the check's status; anything else, a folder argument
// that names no folder that can be entered included, prints why on the standard error and gives
// kUsageError. An answer that would go into a file the check reads is refused with status 1.
int runCheckCommand(const std::vector<std::string_view>& arguments, std::string_view version,
                    const Display& display);

}  // namespace dictsift
