#include "output/run_report.h"

#include <string>

#include "io/file.h"
#include "output/line_writer.h"

namespace dictsift {

std::array<std::string, 4> runReportLines(std::uint64_t linesIn, std::uint64_t linesOut) {
  return {"", "Lines In: " + std::to_string(linesIn), "Lines Out: " + std::to_string(linesOut), ""};
}

bool writeRunReport(const char* path, std::uint64_t linesIn, std::uint64_t linesOut) {
  // Built before the file is opened: memory that runs out here leaves an old report as it was.
  const std::array<std::string, 4> lines = runReportLines(linesIn, linesOut);
  LineWriter report{openForWriting(path)};
  if (!report.file) return false;
  for (const std::string& line : lines) {
    if (!writeLine(report, line)) return false;
  }
  return finishLines(report);
}

}  // namespace dictsift
