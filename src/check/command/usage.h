#pragma once

#include <string>
#include <string_view>

#include "check/command/options.h"
#include "check/words/render.h"
#include "io/manual_place.h"

// What dictsift-check says about its own command line, laid out from the table of options.
namespace dictsift {

// --help: the usage, what the check does, its statuses, the options of the table, and how to
// read the manual pages of the check and of the run.
std::string helpText(const ManualPlace& manual, const ManualPlace& runManual);

// A wrong argument: an unknown option, a second folder, --why without its word, an option for a
// second action, or a form (--cards, --common) without --show or --missed; then the usage.
std::string usageErrorText(const CheckCommand& command, const Display& display);

}  // namespace dictsift
