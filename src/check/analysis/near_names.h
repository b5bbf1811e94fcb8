#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/folder/folder.h"

namespace dictsift {

// The file beside the one path names, which is not there, whose name is spelled nearest to it: a
// letter or two wrong, missing, added or swapped with the next, or the case of letters alone;
// one letter for a name of four or fewer. None of `others` (config.dat, report.euc, the
// output), and none that config.dat could not name as it shows (a space, a byte beyond ASCII);
// nothing where no file is that near. The first of two as near in byte order.
std::optional<std::string> nearlyNamed(const Folder& folder, std::string_view path,
                                       const std::vector<std::string_view>& others);

// The file of the working folder most likely to be the dictionary, where config.dat names none:
// the largest regular file but config.dat, its kept copies (config-old*.dat) and report.euc,
// of a name that config.dat can hold as it shows.
std::optional<std::string> likelyDictionary(const Folder& folder);

}  // namespace dictsift
