#include "output/run_report.h"

#include <string>

#include "io/file.h"
#include "output/line_writer.h"

namespace dictsift {

std::array<std::string, 4> runReportLines(std::uint64_t linesIn, std::uint64_t linesOut) {
  return {"", "Lines In: " + std::to_string(linesIn), "Lines Out: " + std::to_string(linesOut), ""};
}

bool writeRunReport(const char* path, std::uint64_t linesIn, std::uint64_t linesOut) {
  LineWriter report{openForWriting(path)};
  if (!report.file) return false;
  for (const std::string& line : runReportLines(linesIn, linesOut)) {
    if (!writeLine(report, line)) return false;
  }
  return finishLines(report);
}

}  // namespace dictsift
