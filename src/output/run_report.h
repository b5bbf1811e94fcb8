#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dictsift {

inline constexpr const char* kReportFileName = "report.euc";

// The four lines of the report, without line ends: an empty line, "Lines In: " and linesIn,
// "Lines Out: " and linesOut, an empty line. Plain decimal, no padding or grouping.
std::array<std::string, 4> runReportLines(std::uint64_t linesIn, std::uint64_t linesOut);

// Creates or empties the report file at path and writes its lines, each ended by CR LF and
// handed to the system on its own. False when the file cannot be created, or a write or the
// close failed; after a failed write it holds whole lines only.
bool writeRunReport(const char* path, std::uint64_t linesIn, std::uint64_t linesOut);

}  // namespace dictsift
