#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "io/file.h"
#include "output/line_writer.h"
#include "parse/byte_string.h"

namespace dictsift {

inline constexpr std::string_view kReportFileName = "report.euc";

// The four lines of the report, without line ends.
using ReportLines = std::array<ByteString, 4>;

// An empty line, "Lines In: " and linesIn, "Lines Out: " and linesOut, an empty line. Plain
// decimal, no padding or grouping.
ReportLines runReportLines(std::uint64_t linesIn, std::uint64_t linesOut);

// Writes the report's lines to the report file, each followed by its line end; allocates
// nothing, so that the lines are built before an old report is emptied. 0, or why a write
// failed: the first failure stops it.
template <LineSink Report>
IoError writeRunReport(Report& report, const ReportLines& lines) {
  for (const ByteString& line : lines) {
    if (const IoError error = report.writeLine(line)) return error;
  }
  return 0;
}

}  // namespace dictsift
