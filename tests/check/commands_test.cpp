#include "check/commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/terminal_text.h"

namespace dictsift {
namespace {

// The check's own commands name the folder that the answer is about as the shell at hand reads
// it: for the Windows command prompt in double quotes, or not at all where the prompt would read
// it as more than a name; for a POSIX shell as one word.
TEST(CheckCommands, NameTheFolderAsTheShellReadsIt) {
  const Display prompt{true, false, "C:\\data"};
  struct Case {
    std::optional<std::string> command;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases{
      {checkCommand("--show", prompt), "dictsift-check --show \"C:\\data\""},
      {checkCommand("--show", Display{true, false, "C:\\%TEMP%"}), std::nullopt},
      {checkCommand("--fix", Display{true, true, "my words"}), "dictsift-check --fix 'my words'"},
      {checkCommand("--fix", Display{false, true, "-x"}), "dictsift-check --fix ./-x"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].command, cases[i].expected) << "case " << i;
  }
}

}  // namespace
}  // namespace dictsift
