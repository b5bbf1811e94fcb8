#include "driver/run.h"

#include <utility>

namespace dictsift {

IoError FileWrites::open(FileRole /*role*/, std::string_view path) {
  OpenedFile opened = openForWriting(path);
  if (!opened.file) return opened.error;
  current = LineWriter{std::move(opened.file)};
  return 0;
}

ExitStatus runDictsift() {
  RunPlan plan = planRun();
  if (plan.status != ExitStatus::Completed) return plan.status;
  FileWrites files;
  // An open that the system has no memory for.
  if (!runsWithinMemory([&] { writeRun(plan, files); })) return ExitStatus::OutOfMemory;
  return plan.status;
}

}  // namespace dictsift
