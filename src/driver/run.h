#pragma once

#include <concepts>
#include <string_view>

#include "driver/run_plan.h"
#include "io/file.h"
#include "output/line_writer.h"
#include "output/run_report.h"
#include "output/selection_writer.h"

namespace dictsift {

// The steps by which a run writes its two files, one after the other: open a file for writing
// (created, or emptied if present), write its lines, close it. Each returns 0 or why it failed.
// dictsift takes them on the files themselves (FileWrites), which allocate nothing: they run once
// the output may have been emptied; dictsift-check on a judgement of each file that writes
// nothing.
template <class Steps>
concept WriteSteps = LineSink<Steps> &&
    requires(Steps& steps, FileRole role, std::string_view path) {
  { steps.open(role, path) } -> std::same_as<IoError>;
  { steps.close() } -> std::same_as<IoError>;
};

// The run's files themselves, written one at a time through a LineWriter: each line with its
// CR LF in one write, a regular file cut back to whole lines when a write fails.
struct FileWrites {
  LineWriter current;

  IoError open(FileRole role, std::string_view path);
  IoError writeLine(std::string_view line) { return dictsift::writeLine(current, line); }
  IoError close() { return finishLines(current); }
};

// Writes a plan that ended well through steps: creates or empties the output, writes the kept
// lines and closes it, then the same for the report. The first step that fails stops it: after
// a failure at the output the report is not touched. Records in the plan what became of the two
// files, and its status, which it returns. Allocates nothing.
template <WriteSteps Steps>
ExitStatus writeRun(RunPlan& plan, Steps& steps) {
  const auto writeFile = [&](FileRole role, std::string_view path, auto writeLines) {
    FileInPlan& file = fileIn(plan, role);
    if (const IoError error = steps.open(role, path)) {
      file = {FileStep::CannotOpen, error};
      plan.stoppedAt = role;
      return false;
    }
    IoError error = writeLines();
    if (error == 0) error = steps.close();
    file = {error == 0 ? FileStep::Written : FileStep::CannotWrite, error};
    if (error != 0) plan.stoppedAt = role;
    return error == 0;
  };
  const bool written = writeFile(FileRole::Output, plan.settings.config.outputPath,
                                 [&] { return writeSelection(steps, plan.selection); }) &&
                       writeFile(FileRole::Report, kReportFileName,
                                 [&] { return writeRunReport(steps, plan.reportLines); });
  plan.status = written ? ExitStatus::Completed : ExitStatus::FileError;
  return plan.status;
}

// The whole run in the working directory: plans it, then writes it. Prints nothing; the status
// is the only signal.
ExitStatus runDictsift();

}  // namespace dictsift
