#include "check/commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/terminal_text.h"

namespace dictsift {
namespace {

// The commands for the Windows command prompt: a name goes in double quotes, or gets no command
// where the prompt would read it as more than a name; the folder the answer is about goes first.
TEST(PromptCommands, TakeOnlyWhatThePromptReadsAsText) {
  const Display here{true, false, ""};
  const Display there{true, false, "C:\\data"};
  struct Case {
    std::optional<std::string> command;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases{
      {copyCommand("my dict.euc", "my-dict.euc", here), "copy \"my dict.euc\" \"my-dict.euc\""},
      {copyCommand("my dict.euc", "my-dict.euc", there),
       "pushd \"C:\\data\" && (copy \"my dict.euc\" \"my-dict.euc\" & popd)"},
      {copyCommand("100% dict.euc", "100%-dict.euc", here), std::nullopt},
      {copyCommand("\xbc\xad dict.euc", "dict.euc", here), std::nullopt},
      {promptSettingsCommand("edict.euc verbs.euc 0 1", here),
       "> config.dat echo edict.euc verbs.euc 0 1"},
      {promptSettingsCommand("edict.euc verbs.euc 0 1", there),
       "> \"C:\\data\\config.dat\" echo edict.euc verbs.euc 0 1"},
      {promptSettingsCommand("a&b.euc out.euc 0 1", here), std::nullopt},
      {promptSettingsCommand("d.euc out.euc 0 100 a>b", here), std::nullopt},
      {promptSettingsCommand("off out.euc 0 1", here), std::nullopt},
      {promptSettingsCommand("ON out.euc 0 1", here), std::nullopt},
      {promptSettingsCommand("/? out.euc 0 1", here), std::nullopt},
      {promptSettingsCommand("online.euc out.euc 0 1", here),
       "> config.dat echo online.euc out.euc 0 1"},
      {checkCommand("--show", there), "dictsift-check --show \"C:\\data\""},
      {checkCommand("--show", Display{true, false, "C:\\%TEMP%"}), std::nullopt},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].command, cases[i].expected) << "case " << i;
  }
}

}  // namespace
}  // namespace dictsift
