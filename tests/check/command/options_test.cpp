#include "check/command/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/command/usage.h"

namespace dictsift {
namespace {

using enum CheckAction;

TEST(Options, ParseFromTheTable) {
  struct Case {
    std::vector<std::string_view> arguments;
    CheckAction action;
    std::string_view word;
    std::string_view folder;  // empty for none
    std::string_view wrong;   // empty when nothing is wrong
    bool secondAction = false;
    bool lacksArgument = false;
    bool missedToo = false;
    bool formAlone = false;
  };
  const std::vector<Case> cases{
      {{}, Check, "", "", ""},
      {{"dir"}, Check, "", "dir", ""},
      {{"--why", "taberu", "dir"}, Why, "taberu", "dir", ""},
      {{"dir", "--missed"}, Missed, "", "dir", ""},
      {{"--fix", "--", "--help"}, Fix, "", "--help", ""},
      {{"--show", "-"}, Show, "", "-", ""},
      {{"--why", "x", "--help"}, Help, "", "", ""},
      {{"dir", "-h"}, Help, "", "", ""},
      {{"--version", "--bogus"}, Version, "", "", ""},
      {{"--bogus"}, Check, "", "", "--bogus"},
      {{"a", "b"}, Check, "", "a", "b"},
      {{"--why"}, Check, "", "", "--why", false, true},
      {{"--why", ""}, Check, "", "", "--why", false, true},
      {{"--fix", "--show"}, Fix, "", "", "--show", true},
      {{"--why", "a", "--why", "b"}, Why, "a", "", "--why", true},
      // --show and --missed make one deck, in either order, once.
      {{"--show", "--missed", "--cards"}, Show, "", "", "", false, false, true},
      {{"--common", "--missed", "dir", "--show"}, Show, "", "dir", "", false, false, true},
      {{"--show", "--missed", "--missed"}, Show, "", "", "--missed", true, false, true},
      {{"--show", "--missed", "--show"}, Show, "", "", "--show", true, false, true},
      {{"--missed", "--fix"}, Missed, "", "", "--fix", true},
      {{"--why", "a", "--show"}, Why, "a", "", "--show", true},
      // A form is named as it was first given, when no action takes it.
      {{"--common", "--cards"}, Check, "", "", "--common", false, false, false, true},
      {{"--fix", "--cards", "--common"}, Fix, "", "", "--cards", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const CheckCommand command = parseCheckArguments(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.word, c.word);
    EXPECT_EQ(command.folder.value_or(""), c.folder);
    EXPECT_EQ(command.wrong.value_or(""), c.wrong);
    EXPECT_EQ(command.secondAction, c.secondAction);
    EXPECT_EQ(command.lacksArgument, c.lacksArgument);
    EXPECT_EQ(command.missedToo, c.missedToo);
    EXPECT_EQ(command.formAlone, c.formAlone);
  }
}

// --help and the usage list every option of the table, and the manual's OPTIONS section names
// each one, so that none is added to one of them alone; no line of the help is wider than a
// terminal.
TEST(Options, TheHelpAndTheManualListTheTable) {
  std::ifstream file(DICTSIFT_SOURCE_DIR "/man/dictsift-check.1.in", std::ios::binary);
  std::ostringstream roff;
  roff << file.rdbuf();
  std::string manual = roff.str();
  manual = manual.substr(manual.find(".SH OPTIONS"));
  manual = manual.substr(0, manual.find("\n.SH", 1));
  for (std::size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-")) {
    manual.erase(at, 1);
  }
  const std::string help = helpText({.name = "man dictsift-check"}, {.name = "man dictsift"});
  const std::string usage = usageErrorText({.wrong = "--bogus"}, {});
  // Each option's help in one column, two spaces at least after the longest option.
  EXPECT_NE(help.find("\n  -h, --help  show this help and exit\n  --version   show the version"),
            std::string::npos)
      << help;
  for (const CheckOption& option : checkOptions()) {
    SCOPED_TRACE(option.name);
    EXPECT_NE(manual.find(option.name), std::string::npos);
    EXPECT_NE(help.find(rendered(Said(option.help), Display{})), std::string::npos);
    EXPECT_NE(usage.find(option.name), std::string::npos);
    if (!option.alias.empty()) {
      EXPECT_NE(manual.find(option.alias), std::string::npos);
      EXPECT_NE(usage.find(option.alias), std::string::npos);
    }
  }
  const std::string second = usageErrorText({.wrong = "--show", .secondAction = true}, {});
  std::istringstream lines(help + usage + second);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace dictsift
