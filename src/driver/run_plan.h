#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "driver/run_config.h"
#include "index/entry_index.h"
#include "index/selection_rules.h"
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
  NotReached,   // the run ends before it
  Read,         // config.dat or the dictionary: opened and read to its end
  CannotOpen,   // the run ends here with status 1
  CannotRead,   // the run ends here with status 1
  Written,      // the output or the report: created or emptied, written whole and closed
  CannotWrite,  // a write or the close failed: the run ends here with status 1
  LeftUnread,   // a named pipe or a device that a plan told to leave them did not read
};

// Opens config.dat or the dictionary for the plan to read. The run's opens every file as the
// system does (openForReading); the check's leaves a named pipe or a device unopened, since
// reading it may wait for a writer, never end, or take what was meant for the run, and its tests
// hold files in memory.
using Opener = std::function<OpenedFile(std::string_view path)>;

// The stages of a run, in their order.
enum class RunStage {
  Settings,    // reading config.dat
  Dictionary,  // reading the dictionary, keeping what the rule selects
  Ordering,    // putting the kept lines in key order, building the report's lines
  Writing,     // the plan is whole: the output, then the report, are written
};

struct FileInPlan {
  FileStep step = FileStep::NotReached;
  IoError error = 0;                        // why, for CannotOpen, CannotRead and CannotWrite
  SpecialFile special = SpecialFile::None;  // what, for LeftUnread
};

// Everything a run does before it opens a file to write: the settings, the counts, the kept
// lines in output order and the report's lines, and what happens to each file. dictsift writes
// it out; dictsift-check describes it.
struct RunPlan {
  ExitStatus status = ExitStatus::Completed;  // how the run ends, so far
  RunStage stage = RunStage::Settings;        // the stage reached
  std::optional<FileRole> stoppedAt{};        // the file that the run fails at, with status 1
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
inline FileInPlan& fileIn(RunPlan& plan, FileRole role) {
  return plan.files[static_cast<std::size_t>(role)];
}

// The path by which the run opens a file: config.dat, the dictionary's and the output's as
// config.dat names them, report.euc.
inline std::string_view pathOf(const RunPlan& plan, FileRole role) {
  switch (role) {
    case FileRole::Settings:
      return kConfigFileName;
    case FileRole::Dictionary:
      return plan.settings.config.inputPath;
    case FileRole::Output:
      return plan.settings.config.outputPath;
    case FileRole::Report:
      break;
  }
  return kReportFileName;
}

// Does work, and tells whether memory sufficed for it: false when an allocation failed, or a
// size past what any allocation can hold was asked for.
template <class Work>
bool runsWithinMemory(Work&& work) {
  try {
    std::forward<Work>(work)();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

// One line of the dictionary as the run handles it.
struct LineSeen {
  std::string_view line;
  std::uint64_t number = 0;             // counted from 1, blank lines included
  const ParsedEntry* parsed = nullptr;  // null for a blank line, which is not counted
  RuleVerdict verdict{false};           // for a counted line, the rule's: kept or not, and why
  std::uint64_t position = 0;           // for a counted line, its place among them from 0
  const RunConfig* config = nullptr;    // the settings that the line is judged under
};

// Sees every line of the dictionary as the plan handles it; may keep nothing of it.
using LineVisitor = std::function<void(const LineSeen& seen)>;

// Plans a run in the working directory: reads config.dat, then the dictionary, each opened by
// `open` (by default as the system opens them), counting each line that is not blank and keeping
// those that the rule selects, and orders them. Opens no file for writing. A file that cannot be
// opened or read stops the plan with FileError, a lack of memory with OutOfMemory; a whole plan
// ends at the stage Writing, its status Completed. A special file left unopened stops the plan
// short, its status Completed.
RunPlan planRun(const LineVisitor& visit = {}, const Opener& open = {});

}  // namespace dictsift
