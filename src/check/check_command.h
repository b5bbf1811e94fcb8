#pragma once

#include <string_view>
#include <vector>

namespace dictsift {

// The status for a wrong argument.
inline constexpr int kUsageError = 64;

// dictsift-check with its arguments (the program name left out): --help and --version print
// and give 0; one folder, or none for the working one, prints what a run of dictsift there would
// do and gives the status that the run would end with; anything else prints the usage on the
// standard error and gives kUsageError. A folder that cannot be entered gives 1.
int runCheckCommand(const std::vector<std::string_view>& arguments, std::string_view version);

}  // namespace dictsift
