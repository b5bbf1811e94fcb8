#include "output/run_report.h"

#include <string>

#include "output/line_writer.h"

namespace dictsift {

ReportLines runReportLines(std::uint64_t linesIn, std::uint64_t linesOut) {
  return {"", "Lines In: " + std::to_string(linesIn), "Lines Out: " + std::to_string(linesOut), ""};
}

IoError writeRunReport(std::string_view path, const ReportLines& lines) {
  OpenedFile opened = openForWriting(path);
  if (!opened.file) return opened.error;
  LineWriter report{std::move(opened.file)};
  for (const ByteString& line : lines) {
    if (const IoError error = writeLine(report, line)) return error;
  }
  return finishLines(report);
}

}  // namespace dictsift
