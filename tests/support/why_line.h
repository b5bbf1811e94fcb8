#pragma once

#include <string>

#include "check/analysis/why.h"
#include "driver/run_config.h"
#include "index/selection_rules.h"
#include "parse/entry_line_parser.h"

namespace dictsift::support {

// A line as the plan would hand it to --why, the first of its dictionary, judged by the rule of
// config.
inline WhyLine whyLine(const std::string& line, const RunConfig& config) {
  ByteString built;
  const ParsedEntry parsed = parseEntryLine(line, config.key, built);
  const LineSeen seen{.line = line,
                      .number = 1,
                      .parsed = &parsed,
                      .verdict = judgeEntry(config.rule, config.glossPattern, parsed.entry),
                      .config = &config};
  return whyLineOf(seen);
}

}  // namespace dictsift::support
