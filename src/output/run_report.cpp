#include "output/run_report.h"

#include <string>

#include "io/file.h"
#include "output/line_writer.h"

namespace dictsift {

std::array<std::string, 4> runReportLines(std::int32_t linesIn, std::uint32_t linesOut) {
  return {"", "Lines In: " + std::to_string(linesIn), "Lines Out: " + std::to_string(linesOut), ""};
}

bool writeRunReport(const char* path, std::int32_t linesIn, std::uint32_t linesOut) {
  File report = openForWriting(path);
  if (!report) return false;
  for (const std::string& line : runReportLines(linesIn, linesOut)) {
    if (!writeLine(report, line)) return false;
  }
  return closeFile(report);
}

}  // namespace dictsift
