#include <string>

#include "io/manual_place.h"

// The .zip holds the manual pages as text beside the programs.
namespace dictsift {

ManualPlace manualPlace(const std::string& page) {
  return {.name = page + ".txt", .besideProgram = true};
}

}  // namespace dictsift
