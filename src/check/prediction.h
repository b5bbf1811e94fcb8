#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "check/encoding.h"
#include "check/layout.h"
#include "check/mistakes.h"
#include "driver/run_config.h"
#include "driver/run_plan.h"
#include "io/path_judgement.h"
#include "parse/byte_string.h"

namespace dictsift {

// What a run does to one of its files.
enum class Fate {
  NotTouched,   // the run ends before it
  Read,         // config.dat, the dictionary
  Created,      // the output or the report, where no file is yet
  Emptied,      // the output or the report, where a file is: it is emptied and written
  Replaced,     // a file that the run reads or writes first, emptied and written over
  WrittenTo,    // a device, a pipe or a standard stream: written to as it is
  CannotOpen,   // the run ends here with status 1
  CannotRead,   // the run ends here with status 1
  CannotWrite,  // the run ends here with status 1
};

// One file of the run and what the run does to it.
struct FilePlan {
  FileRole role = FileRole::Settings;
  ByteString path{};
  Fate fate = Fate::NotTouched;
  int error = 0;                              // errno, for the fates that end the run
  WriteTarget target = WriteTarget::Created;  // for the output and the report
  ByteString linkTarget{};                    // where a link that leads nowhere leads
  std::uint64_t lines = 0;  // lines read from the dictionary, or written to the output
};

// What a run of dictsift in the working directory would do, found without writing anything.
struct Prediction {
  RunPlan plan;                     // the run's own plan
  std::optional<RunConfig> config;  // empty when config.dat cannot be read
  FilePlan settings{.role = FileRole::Settings};
  FilePlan dictionary{.role = FileRole::Dictionary};
  FilePlan output{.role = FileRole::Output};
  FilePlan report{.role = FileRole::Report};
  bool counted = false;  // the dictionary was read and the selection made
  std::uint64_t linesIn = 0;
  std::uint64_t linesOut = 0;
  EncodingTally encoding;
  LayoutTally layout;
  std::vector<Finding> findings;  // in the order of Mistake
  ExitStatus status = ExitStatus::Completed;
  bool reportWritten = false;  // the run gets as far as writing the report
};

// Plans the run in the working directory as dictsift does, and judges the output file and
// report.euc without opening them for writing: it creates, empties and changes no file. Memory
// that runs out here gives status OutOfMemory, as it would in the run, which holds the same
// data. `alsoVisit` sees every line of the dictionary too.
Prediction predictRun(const LineVisitor& alsoVisit = {});

}  // namespace dictsift
