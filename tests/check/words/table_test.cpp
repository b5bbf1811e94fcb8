#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/words/render.h"
#include "check/words/said.h"

namespace dictsift {
namespace {

// Every row of the table, in order.
std::vector<Row> everyRow() {
  std::vector<Row> rows;
  for (auto row = Row{}; row != Row::None; row = static_cast<Row>(static_cast<int>(row) + 1)) {
    rows.push_back(row);
  }
  return rows;
}

// The names in braces of a text, without the forms after a colon.
std::vector<std::string> namesIn(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    names.emplace_back(inside.substr(0, inside.find(':')));
  }
  return names;
}

// A fact of each kind, as a row would be given it.
void giveSample(Said& said, Fact fact) {
  switch (shownAs(fact)) {
    case Shown::Count:
    case Shown::Lines:
    case Shown::Number:
      said.with(fact, 2);
      return;
    case Shown::Error:
      said.with(fact, EACCES);
      return;
    case Shown::Said:
      said.with(fact, say(Row::StopLine, Fact::line, 7));
      return;
    case Shown::And:
    case Shown::CommaAnd:
    case Shown::Or:
    case Shown::Comma:
    case Shown::Semicolons:
      said.with(fact,
                std::vector<Said>{say(Row::StopLine, Fact::line, 7), Said(Row::TaggedAsVerbs)});
      return;
    case Shown::Character:
      said.with(fact, "\xE6\xB0\xB4");
      return;
    case Shown::Command:
      said.with(fact, "--fix");
      return;
    case Shown::Path:
    case Shown::RunPath:
    case Shown::Name:
    case Shown::QuotedName:
    case Shown::Text:
    case Shown::QuotedText:
    case Shown::Pattern:
    case Shown::QuotedPattern:
    case Shown::Escaped:
    case Shown::Hex:
    case Shown::Plain:
    case Shown::Brackets:
      break;
  }
  said.with(fact, "d\xA4\xA2.euc");
}

// Every row, with each fact it names given, renders whole on a POSIX display and on Windows:
// every name in braces is a fact, and no brace is left.
TEST(Table, RendersEveryRowOnEachDisplay) {
  for (const Row row : everyRow()) {
    for (const bool windows : {false, true}) {
      const std::string_view text = rowText(row, windows);
      SCOPED_TRACE(std::string(text));
      // A row may be said on Windows alone, empty elsewhere; none is empty there.
      EXPECT_FALSE(text.empty() && (windows || rowText(row, true).empty()));
      Said said(row);
      for (const std::string& name : namesIn(text)) {
        const std::optional<Fact> fact = factNamed(name);
        ASSERT_TRUE(fact.has_value()) << "{" << name << "} is no fact";
        giveSample(said, *fact);
      }
      for (const Display& display :
           {Display{true, !windows, ""}, Display{false, !windows, "other folder"}}) {
        const std::string shown = rendered(said, display);
        EXPECT_EQ(shown.find('{'), std::string::npos) << shown;
        EXPECT_EQ(shown.find('}'), std::string::npos) << shown;
      }
    }
  }
}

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

// The manual lists every mistake the check names, by the title the table gives it, in the same
// order: the two cannot drift apart.
TEST(Table, TheManualListsTheMistakes) {
  std::vector<std::string> table;
  for (const Mistake mistake : everyMistake()) table.emplace_back(mistakeRow(mistake).title);
  std::ifstream file(DICTSIFT_SOURCE_DIR "/man/dictsift-check.1.in", std::ios::binary);
  std::ostringstream manual;
  manual << file.rdbuf();
  EXPECT_EQ(manualTitles(manual.str()), table);
}

}  // namespace
}  // namespace dictsift
