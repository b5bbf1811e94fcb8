#pragma once

#include <string>

namespace dictsift {

// Where the manual page `page` (section 1) can be read here and now.
struct ManualPlace {
  // "man -l PATH" for the page that a build leaves beside the program in man/, before it is
  // installed, "man PAGE" otherwise; where there is no man (Windows), the text file "PAGE.txt".
  std::string name;
  bool besideProgram = false;  // name is a file beside the program, not a command
};

ManualPlace manualPlace(const std::string& page);

}  // namespace dictsift
