/*
 * Formats two counts as report text: 12 read gives "Lines In: 12" after an empty line.
 */
#include "output/run_report.h"

#include <string>

namespace dictsift {

ReportLines runReportLines(std::uint64_t linesIn, std::uint64_t linesOut) {
  return {"", "Lines In: " + std::to_string(linesIn), "Lines Out: " + std::to_string(linesOut), ""};
}

}  // namespace dictsift
