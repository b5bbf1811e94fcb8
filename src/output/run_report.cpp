#include "output/run_report.h"

#include <string>

#include "driver/file_handle.h"

namespace dictsift {

std::array<std::string, 4> runReportLines(std::int32_t linesIn, std::uint32_t linesOut) {
  return {"", "Lines In: " + std::to_string(linesIn), "Lines Out: " + std::to_string(linesOut), ""};
}

bool writeRunReport(const char* path, std::int32_t linesIn, std::uint32_t linesOut) {
  FileHandle report = openForWriting(path);
  if (!report) return false;
  for (const std::string& line : runReportLines(linesIn, linesOut)) {
    if (!writeLine(report.get(), line)) return false;
  }
  return closeFile(report);
}

}  // namespace dictsift
