#pragma once

#include <string>

namespace dictsift {

// How the manual page `page` (section 1) can be read here and now: "man -l PATH" for the page
// that a build leaves beside the program in man/, before it is installed; "man PAGE" otherwise.
// Where there is no man (Windows), the text beside the program: "PAGE.txt beside this program".
std::string manualCommand(const std::string& page);

}  // namespace dictsift
