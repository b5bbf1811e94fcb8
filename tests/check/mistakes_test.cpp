#include "check/mistakes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dictsift {
namespace {

// The titles of the MISTAKES section of a manual page in roff: each ".B" line after a ".TP",
// with roff's escapes for the hyphen and its quotes taken off.
std::vector<std::string> manualTitles(const std::string& roff) {
  std::vector<std::string> titles;
  std::istringstream lines(roff.substr(roff.find(".SH MISTAKES")));
  std::string line;
  std::getline(lines, line);
  bool afterTp = false;
  while (std::getline(lines, line) && !line.starts_with(".SH")) {
    if (afterTp && line.starts_with(".B ")) {
      std::string title = line.substr(3);
      if (title.starts_with('"')) title = title.substr(1, title.size() - 2);
      for (std::size_t at = title.find("\\-"); at != std::string::npos; at = title.find("\\-")) {
        title.erase(at, 1);
      }
      titles.push_back(title);
    }
    afterTp = line == ".TP";
  }
  return titles;
}

// The manual lists every mistake the check names, by the title the check's table gives it, in
// the same order: the two cannot drift apart.
TEST(Mistakes, TheManualListsTheTable) {
  std::vector<std::string> table;
  for (const MistakeText& text : mistakeTexts()) {
    EXPECT_EQ(&mistakeText(text.mistake), &text) << text.title << ": out of place in the table";
    table.emplace_back(text.title);
  }
  std::ifstream file(DICTSIFT_SOURCE_DIR "/man/dictsift-check.1.in", std::ios::binary);
  std::ostringstream manual;
  manual << file.rdbuf();
  EXPECT_EQ(manualTitles(manual.str()), table);
}

}  // namespace
}  // namespace dictsift
