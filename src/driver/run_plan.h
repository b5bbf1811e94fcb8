#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "driver/run_config.h"
#include "index/entry_index.h"
#include "io/file.h"
#include "output/run_report.h"
#include "parse/entry_line_parser.h"

namespace dictsift {

// How a run ended; the value is the process exit status.
enum class ExitStatus : int {
  Completed = 0,    // output file and report written
  FileError = 1,    // a file could not be opened, read, written or closed
  OutOfMemory = 2,  // an allocation failed; nothing is created or emptied after that
};

// The four files of a run, in the order in which it uses them.
enum class FileRole { Settings, Dictionary, Output, Report };

// How far the run gets with one of its files.
enum class FileStep {
  NotReached,  // the run ends before it
  Read,        // config.dat or the dictionary: opened and read (to its end, unless memory ran out)
  CannotOpen,  // the run ends here with status 1
  CannotRead,  // the run ends here with status 1
  ToWrite,     // the output or the report: to be created or emptied, then written
};

struct FileInPlan {
  FileStep step = FileStep::NotReached;
  IoError error = 0;  // why, for CannotOpen and CannotRead
};

// Everything a run does before it opens a file to write: the settings, the counts, the kept
// lines in output order and the report's lines, and what happens to each file. dictsift writes
// it out; dictsift-check describes it.
struct RunPlan {
  ExitStatus status = ExitStatus::Completed;  // how the run ends if planning stopped short
  SettingsFile settings;
  std::array<FileInPlan, 4> files{};  // by FileRole
  std::uint64_t linesRead = 0;        // every line of the dictionary, blank ones included
  std::uint64_t linesIn = 0;          // the lines that are not blank, comment lines included
  Selection selection;
  ReportLines reportLines;
};

inline const FileInPlan& fileIn(const RunPlan& plan, FileRole role) {
  return plan.files[static_cast<std::size_t>(role)];
}

// One line of the dictionary as the run handles it.
struct LineSeen {
  std::string_view line;
  std::uint64_t number = 0;             // counted from 1, blank lines included
  const ParsedEntry* parsed = nullptr;  // null for a blank line, which is not counted
  bool kept = false;                    // the rule keeps it
  std::uint64_t position = 0;           // for a counted line, its place among them from 0
};

// Sees every line of the dictionary as the plan handles it; may keep nothing of it.
using LineVisitor = std::function<void(const LineSeen& seen)>;

// Plans a run in the working directory: reads config.dat, then the dictionary, counting each
// line that is not blank and keeping those that the rule selects, and orders them. Opens no
// file for writing. A file that cannot be opened or read stops the plan with FileError, a lack
// of memory with OutOfMemory.
RunPlan planRun(const LineVisitor& visit = {});

}  // namespace dictsift
