// dictsift-check against dictsift over the table of cases: in the same kind of folder, the check's
// answer must agree with what dictsift then does there, and the check must leave the folder exactly
// as it was; and where memory or the file-size limit stops the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/check_e2e.h"
#include "support/files.h"
#include "support/raw_control.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace dictsift::e2e {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

int gateStatus(int runStatus, bool mistakeNamed) {
  if (runStatus != 0) return runStatus;
  return mistakeNamed ? 3 : 0;
}

// Each case in a fresh folder: the check first, which must change nothing, then dictsift, which
// must end with the status the check predicted, change exactly the files it named, and report the
// counts it gave. The check names exactly the case's mistakes, says "No mistake found." exactly
// when it names none, and ends with status 0 exactly then and when the run completes.
TEST(CheckTest, PredictsWhatDictsiftDoes) {
  for (const support::CheckCase& c : support::checkCases()) {
    SCOPED_TRACE(c.what);
    support::TempDir folder;
    setUpFolder(folder, c);

    const Snapshot before = snapshot(folder.path());
    const CheckAnswer check = answerOf(support::runCheck(folder.path()), folder.path());
    EXPECT_EQ(snapshot(folder.path()), before) << "the check changed the folder";
    EXPECT_EQ(check.run.err, "");
    const std::string said = unwrapped(check.run.out);
    for (const std::string& phrase : c.phrases) {
      EXPECT_NE(said.find(phrase), std::string::npos) << phrase << "\n" << check.run.out;
    }
    // No command to paste but the check's own and dictsift's: no sed, iconv, printf, ln, mv, rm,
    // no redirection, no echo.
    for (const std::string_view command :
         {" sed ", " iconv ", "printf '", " ln -s", " mv -", " rm -", "> config.dat", "(cd ",
          "set -C", "\necho ", "\n      echo", "LC_ALL="}) {
      EXPECT_EQ((" " + check.run.out).find(command), std::string::npos) << command;
    }
    for (const std::string& line : printedLines(check.run.out)) {
      if (!line.starts_with("dictsift")) continue;
      EXPECT_TRUE(line.starts_with("dictsift-check ") || line == "dictsift") << line;
    }
    const bool noMistake = said.find("No mistake found.") != std::string::npos;
    if (c.mistakes) {
      EXPECT_EQ(noMistake, c.mistakes->empty()) << check.run.out;
    }
    const bool named = !noMistake;

    // A file that the check leaves unread leaves it unable to tell what the run does.
    const bool unread = said.find("cannot tell how dictsift would end") != std::string::npos;
    if (unread) {
      EXPECT_EQ(check.run.exitStatus, 3) << "a file left unread is a mistake named";
    }
    if (c.status == support::kWaits) continue;
    const int status = support::runTool(folder.path()).exitStatus;
    if (c.status >= 0) {
      EXPECT_EQ(status, c.status);
    }
    if (unread) continue;
    EXPECT_EQ(check.run.exitStatus, gateStatus(status, named)) << check.run.out;
    EXPECT_EQ(check.changes, changedFiles(before, snapshot(folder.path()))) << check.run.out;
    // The report lands in the folder, unless report.euc leads to a device.
    const fs::path reportPath = folder / "report.euc";
    const bool reportKept = !fs::exists(reportPath) || fs::is_regular_file(reportPath);
    if (status == 0) {
      const std::string report = folder.read("report.euc").value_or("");
      if (reportKept) {
        EXPECT_EQ(numberAfter(report, "Lines In: "), check.linesIn) << check.run.out;
        EXPECT_EQ(numberAfter(report, "Lines Out: "), check.linesOut) << check.run.out;
      }
      // An output that nothing writes over afterwards holds the lines the check counted.
      if (!check.output.empty()) {
        const std::string written = folder.read(check.output).value_or("");
        const auto lines =
            static_cast<std::uint64_t>(std::count(written.begin(), written.end(), '\n'));
        EXPECT_EQ(lines, check.linesOut) << check.output << "\n" << check.run.out;
      }
    }
  }
}

// "dictsift-check && dictsift", as the manual says to write it, runs dictsift only where the
// check names no mistake: a folder where it names one is left exactly as it was.
TEST(CheckTest, IsASafeGate) {
  for (const support::CheckCase& c : support::checkCases()) {
    SCOPED_TRACE(c.what);
    support::TempDir folder;
    setUpFolder(folder, c);
    const Snapshot before = snapshot(folder.path());
    // What the case says the check names, where that does not hang on the user.
    const bool named =
        c.mistakes
            ? !c.mistakes->empty()
            : support::runCheck(folder.path()).out.find("No mistake found.") == std::string::npos;
    const std::string gate =
        "'" + support::checkPath() + "' >/dev/null && '" + support::dictsiftPath() + "'";
    const support::ToolRun run = support::runProgram("/bin/sh", {"-c", gate}, folder.path());
    if (named) {
      EXPECT_NE(run.exitStatus, 0);
      EXPECT_EQ(snapshot(folder.path()), before) << "dictsift ran after a named mistake";
    } else {
      EXPECT_EQ(run.exitStatus, 0);
      EXPECT_TRUE(folder.read("report.euc").has_value()) << "dictsift did not run";
    }
  }
}

// When memory runs out, the check, which holds the same data, runs out too and says so.
TEST(CheckTest, PredictsStatus2WhenMemoryRunsOut) {
  if (!support::kAddressSpaceLimitWorks) GTEST_SKIP() << "no address-space limit under ASan";
  support::TempDir folder;
  std::string big;
  for (int i = 0; i < 1000000; ++i) big += "k" + std::to_string(i) + " a gloss long enough\n";
  folder.write("dict.euc", big);
  folder.write("config.dat", "dict.euc out.euc 0 0");
  const support::ToolLimits limits{.addressSpaceBytes = 32ul << 20};
  const Snapshot before = snapshot(folder.path());
  const support::ToolRun check = support::runCheck(folder.path(), {}, limits);
  EXPECT_EQ(check.exitStatus, 2) << check.out;
  EXPECT_NE(unwrapped(check.out).find("memory ran out while reading the dictionary"),
            std::string::npos)
      << check.out;
  EXPECT_NE(unwrapped(check.out).find("Mistakes found: - Memory ran out while reading the "
                                      "dictionary"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(support::runTool(folder.path(), limits).exitStatus, 2);
  EXPECT_EQ(snapshot(folder.path()), before);
}

// A file-size limit that the output would pass is foreseen: the run stops at the output.
TEST(CheckTest, ForeseesTheFileSizeLimit) {
  support::TempDir folder;
  std::string big;
  for (int i = 0; i < 2000; ++i) big += "k" + std::to_string(i) + " a gloss long enough\n";
  folder.write("dict.euc", big);
  folder.write("config.dat", "dict.euc out.euc 0 0");
  const support::ToolLimits limits{.fileSizeBytes = 16384};
  const support::ToolRun check = support::runCheck(folder.path(), {}, limits);
  EXPECT_EQ(check.exitStatus, 1) << check.out;
  EXPECT_NE(unwrapped(check.out).find("out.euc: File too large (past the file-size limit of "
                                      "16,384 bytes"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(support::runTool(folder.path(), limits).exitStatus, 1);
}

// The check holds what the run holds, and no more that counts: a dictionary of one line of 39 MB
// in UTF-8, under address-space limits the run fits in, is not foreseen to run out of memory.
TEST(CheckTest, ForeseesTheRunsMemoryNotItsOwn) {
  if (!support::kAddressSpaceLimitWorks) GTEST_SKIP() << "no address-space limit under ASan";
  support::TempDir folder;
  std::string line = "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B ";
  for (int i = 0; i < 13000000; ++i) line += "\xE3\x81\x82";
  folder.write("dict.euc", line + " /x/\n");
  folder.write("config.dat", "dict.euc out.euc 0 1");
  for (const std::uint64_t megabytes : {120U, 200U}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    const support::ToolLimits limits{.addressSpaceBytes = megabytes << 20};
    const support::ToolRun check = support::runCheck(folder.path(), {}, limits);
    const int run = support::runTool(folder.path(), limits).exitStatus;
    EXPECT_NE(check.out.find("dictsift would end with status " + std::to_string(run)),
              std::string::npos)
        << check.out.substr(check.out.size() > 2000 ? check.out.size() - 2000 : 0);
    EXPECT_NE(check.exitStatus, 2);
  }
}

// The check's own answer that cannot be written whole, to a reader that went away or past the
// file-size limit, ends it with status 1, as dictsift's output does, not by SIGPIPE or SIGXFSZ.
TEST(CheckTest, AnAnswerNotWrittenWholeEndsWithStatus1) {
  support::TempDir folder;
  folder.write("config.dat", "dict.euc verbs.euc 0 1");
  folder.write("verbs.euc", std::string(std::size_t{4} << 20, 'a') + "\r\n");
  const std::string check = support::checkPath();
  for (const std::string& script :
       {"set -o pipefail; '" + check + "' --show | head -c 1 > /dev/null",
        "ulimit -f 8; '" + check + "' --show > shown.txt"}) {
    SCOPED_TRACE(script);
    const support::ToolRun run = support::runProgram("/bin/bash", {"-c", script}, folder.path());
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
  }
}

}  // namespace
}  // namespace dictsift::e2e
