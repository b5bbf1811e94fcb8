#pragma once

#include <cstdint>
#include <string>

namespace dictsift::support {

// The bytes of report.euc for the two counts.
inline std::string reportText(std::uint64_t linesIn, std::uint64_t linesOut) {
  return "\r\nLines In: " + std::to_string(linesIn) + "\r\nLines Out: " + std::to_string(linesOut) +
         "\r\n\r\n";
}

}  // namespace dictsift::support
