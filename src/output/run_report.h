#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "io/file.h"
#include "parse/byte_string.h"

namespace dictsift {

inline constexpr std::string_view kReportFileName = "report.euc";

// The four lines of the report, without line ends.
using ReportLines = std::array<ByteString, 4>;

// An empty line, "Lines In: " and linesIn, "Lines Out: " and linesOut, an empty line. Plain
// decimal, no padding or grouping.
ReportLines runReportLines(std::uint64_t linesIn, std::uint64_t linesOut);

// Creates or empties the report file at path and writes its lines, each ended by CR LF and
// handed to the system on its own; allocates nothing, so that the lines are built before an old
// report is emptied. 0, or why the open, a write or the close failed; after a failed write the
// file holds whole lines only.
IoError writeRunReport(std::string_view path, const ReportLines& lines);

}  // namespace dictsift
