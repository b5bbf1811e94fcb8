#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dictsift {

inline constexpr const char* kReportFileName = "report.euc";

// The four lines of the report, without line ends: an empty line, "Lines In: " and linesIn,
// "Lines Out: " and linesOut, an empty line. Plain decimal, no padding or grouping.
std::array<std::string, 4> runReportLines(std::int32_t linesIn, std::uint32_t linesOut);

// Creates or empties the report file at path and writes its lines, each ended by CR LF and
// flushed on its own. False when the file cannot be created, or a write or the close failed.
bool writeRunReport(const char* path, std::int32_t linesIn, std::uint32_t linesOut);

}  // namespace dictsift
