#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace dictsift::support {

// The lines that the check prints on lines of their own (config.dat's new text, commands): a
// block indented by six spaces after a blank line. A note's sentence goes on at the same indent
// right after the lines before it, and is no such line.
inline std::vector<std::string> printedLines(const std::string& text) {
  std::vector<std::string> printed;
  std::istringstream lines(text);
  bool inBlock = false;
  for (std::string line, before; std::getline(lines, line); before = line) {
    inBlock = line.starts_with("      ") && (inBlock || before.empty());
    if (inBlock) printed.push_back(line.substr(6));
  }
  return printed;
}

}  // namespace dictsift::support
