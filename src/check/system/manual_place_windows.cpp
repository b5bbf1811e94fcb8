#include <string>

#include "check/system/manual_place.h"

// The .zip holds the manual pages as text beside the programs.
namespace dictsift {

std::string manualCommand(const std::string& page) {
  return page + ".txt beside this program";
}

}  // namespace dictsift
