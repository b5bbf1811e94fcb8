#pragma once

#include <string>
#include <vector>

#include "check/analysis/conversion.h"
#include "check/analysis/prediction.h"
#include "check/folder/folder.h"
#include "check/system/new_file.h"
#include "check/words/said.h"

// dictsift-check --fix: the plan that the analysis made, carried out in the working folder
// through the one way the check writes a file (check/system/new_file.h).
namespace dictsift {

// What --fix did with one action of its plan, and what it says of it.
struct FixResult {
  ActionKind kind = ActionKind::WriteCopy;
  ConversionTally copy{};
  IoError readError = 0;      // the source, or config.dat, could not be opened or read
  NewFileError writeError{};  // the file could not be made, written or named: none is left
  bool changed = false;       // config.dat is no longer the text the check read
  bool copied = false;        // MakeLink: the file system made no link, so the file was copied
  bool outOfMemory = false;   // memory ran out while the copy was made: none is written
  // What it made that the folder would not let it remove again: a temporary, the old config.dat
  std::vector<std::string> leftBehind{};
  Said said{};
  Said left{};  // what is said of leftBehind
  bool failed() const {
    return outOfMemory || readError != 0 || writeError || changed || !copy.whole();
  }
};

// Carries out the prediction's plan in the working folder, in its order: each copy whole or not
// at all, with no more permissions than its source; each link; the rename; then config.dat as the
// mends leave it, the old one kept first at its free name, and only while config.dat still holds
// what the check read. Nothing that is there is replaced but config.dat. Stops at the first
// action that fails, so that config.dat never names a file that is not there.
std::vector<FixResult> carryOut(const Prediction& prediction, const Folder& folder,
                                const WorkFolder& work);

}  // namespace dictsift
