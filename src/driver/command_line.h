#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dictsift {

// dictsift with its arguments, the program's name left out. "--help" or "-h" (or "/?" on Windows)
// as the only argument prints the usage, "--version" the version, on the standard output: status 0
// (1 when it cannot be written), and no file is touched. Any other arguments are ignored, and the
// run goes as without them: its exit status is returned.
int runDictsiftCommand(const std::vector<std::string_view>& arguments, std::string_view version);

// The usage that --help prints: what config.dat holds, that dictsift-check explains a folder,
// and where the manual is.
std::string dictsiftHelpText();

}  // namespace dictsift
