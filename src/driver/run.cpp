#include "driver/run.h"

#include <new>
#include <utility>

#include "output/run_report.h"
#include "output/selection_writer.h"

namespace dictsift {

ExitStatus writeRun(const RunPlan& plan) {
  OpenedFile output = openForWriting(plan.settings.config.outputPath);
  if (!output.file) return ExitStatus::FileError;
  // A failed write would leave a cut output file: the run fails, and the report is not touched.
  if (writeSelection(std::move(output.file), plan.selection) != 0) return ExitStatus::FileError;
  if (writeRunReport(kReportFileName, plan.reportLines) != 0) return ExitStatus::FileError;
  return ExitStatus::Completed;
}

ExitStatus runDictsift() {
  const RunPlan plan = planRun();
  if (plan.status != ExitStatus::Completed) return plan.status;
  try {
    return writeRun(plan);
  } catch (const std::bad_alloc&) {  // an open that the system has no memory for
    return ExitStatus::OutOfMemory;
  }
}

}  // namespace dictsift
