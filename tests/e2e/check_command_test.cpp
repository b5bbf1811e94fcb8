// dictsift-check's command line, and the folders it is asked about.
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

// A conventional command: help and version on stdout, a wrong argument on stderr with status 64,
// and a folder given as its argument checked as if it were the working one.
TEST(CheckTest, CommandLine) {
  support::TempDir folder;
  support::TempDir elsewhere;
  folder.write("dictionary.euc",
               support::readFile(DICTSIFT_EXAMPLES_DIR "/dictionary.euc").value());
  folder.write("config.dat", "dictionary.euc verbs.euc 0 1");
  struct Call {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the start of what it prints on stdout
    std::string err;  // the start of what it prints on stderr
  };
  const std::vector<Call> calls{
      {{"--help"},
       0,
       "Usage: dictsift-check [-h|--help] [--version] [--why WORD | --missed | --fix |\n"
       "                      --show [--missed]] [--cards] [--common] [FOLDER]\n",
       ""},
      {{"--cards", "--fix"}, 64, "", "dictsift-check: --cards goes with --show or --missed\n"},
      {{"--fix", "--common"}, 64, "", "dictsift-check: --common goes with --show or --missed\n"},
      {{"--show", "--missed", "--fix"},
       64,
       "",
       "dictsift-check: --why WORD, --missed, --fix and --show go one at a time, but\n--show and "
       "--missed go together\n"},
      {{"-h"}, 0, "Usage: dictsift-check", ""},
      {{"--version"}, 0, "dictsift-check " DICTSIFT_VERSION "\n", ""},
      {{"--bogus"}, 64, "", "dictsift-check: unknown option '--bogus'\nUsage: dictsift-check"},
      {{"--why"}, 64, "", "dictsift-check: --why takes one WORD after it\n"},
      {{"--why", ""}, 64, "", "dictsift-check: --why takes one WORD after it\n"},
      {{"--why", "a", "--why", "b"},
       64,
       "",
       "dictsift-check: --why WORD, --missed, --fix and --show go one"},
      {{"--missed", "--why", "b"},
       64,
       "",
       "dictsift-check: --why WORD, --missed, --fix and --show go one"},
      {{"--show", "--fix"}, 64, "", "dictsift-check: --why WORD, --missed, --fix and --show go"},
      {{"--missed", folder.path().string()}, 0, "The lines of dictionary.euc tagged as verbs", ""},
      {{folder.path().string(), "another"},
       64,
       "",
       "dictsift-check: one folder only, not 'another'"},
      {{folder.path().string()}, 0, "What a run of dictsift in " + folder.path().string(), ""},
      {{"--", folder.path().string()}, 0, "What a run of dictsift in ", ""},
      {{(folder / "config.dat").string()},
       64,
       "",
       "dictsift-check: " + (folder / "config.dat").string() +
           " is not a folder: dictsift-check takes the folder that holds config.dat"},
      {{(folder / "missing").string()},
       64,
       "",
       "dictsift-check: " + (folder / "missing").string() + ": No such file or directory\n"},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(::testing::PrintToString(call.arguments));
    // Run from elsewhere, so that only the argument can lead the check to the folder.
    const support::ToolRun run = support::runCheck(elsewhere.path(), call.arguments);
    EXPECT_EQ(run.exitStatus, call.status);
    EXPECT_TRUE(run.out.starts_with(call.out)) << run.out;
    EXPECT_TRUE(run.err.starts_with(call.err)) << run.err;
    EXPECT_EQ(run.out.empty(), call.out.empty()) << run.out;
    EXPECT_EQ(run.err.empty(), call.err.empty()) << run.err;
  }
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dictionary.euc"}));

  // Before an install, the help names the manual pages that the build left beside the program.
  const fs::path built = fs::path(support::checkPath()).parent_path() / "man";
  std::string help = support::runCheck(elsewhere.path(), {"--help"}).out;
  std::replace(help.begin(), help.end(), '\n', ' ');
  EXPECT_NE(help.find("The manual: man -l " + (built / "dictsift-check.1").string() +
                      "; for the settings and the rules, man -l " +
                      (built / "dictsift.1").string() + "."),
            std::string::npos)
      << help;
}

// A folder deeper than a whole path can name (PATH_MAX): the check judges its names from the
// folder itself, so an output of "./report.euc" is still named as report.euc, and the gate holds.
// The folders are made, entered and removed one step at a time, as no whole path reaches them.
TEST(CheckTest, JudgesAFolderDeeperThanAPathCanName) {
  support::TempDir top;
  const std::string step(200, 'd');
  constexpr int kDepth = 24;  // 24 steps of 201 bytes: past 4,096
  int folder = ::open(top.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  for (int i = 0; i < kDepth; ++i) {
    ASSERT_EQ(::mkdirat(folder, step.c_str(), 0755), 0);
    const int inner = ::openat(folder, step.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(folder);
    folder = inner;
    ASSERT_GE(folder, 0);
  }
  const auto writeAt = [&](const char* name, const std::string& bytes) {
    const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  };
  writeAt("dictionary.euc", dictionaryOf(entries(), false));
  writeAt("config.dat", "dictionary.euc ./report.euc 0 1");
  std::string enter = "cd " + top.path().string();
  for (int i = 0; i < kDepth; ++i) enter += " && cd " + step;
  const support::ToolRun check = support::runProgram(
      "/bin/bash", {"-c", enter + " && exec '" + support::checkPath() + "'"}, top.path());
  EXPECT_EQ(check.exitStatus, 3) << check.out << check.err;
  EXPECT_NE(check.out.find("The output path names report.euc"), std::string::npos) << check.out;
  const support::ToolRun run = support::runProgram(
      "/bin/bash", {"-c", enter + " && exec '" + support::dictsiftPath() + "'"}, top.path());
  EXPECT_EQ(run.exitStatus, 0);
  // Removed from the inside out, a step at a time.
  ::close(folder);
  std::string remove = enter + " && rm -f config.dat dictionary.euc report.euc";
  for (int i = 0; i < kDepth; ++i) remove += " && cd .. && rmdir " + step;
  EXPECT_EQ(support::runProgram("/bin/bash", {"-c", remove}, top.path()).exitStatus, 0);
}

// A folder that folds case, told by what it does rather than by the numbers it gives its files:
// exFAT through FUSE, as most USB sticks are read, gives "abc" and "ABC" numbers of their own. An
// output of DICTIONARY.EUC, CONFIG.DAT or Report.euc is named there, as the run would write over
// the file of the other spelling. Made on an exFAT image where the machine lets one be mounted
// (root, a loop device, exfat-fuse and exfatprogs), skipped with the reason otherwise.
TEST(CheckTest, TellsAFolderThatFoldsCaseByWhatItDoes) {
  support::TempDir top;
  const std::string image = (top / "stick.img").string();
  const std::string mounted = (top / "stick").string();
  fs::create_directory(mounted);
  const support::ToolRun made = support::runProgram(
      "/bin/sh",
      {"-c", "truncate -s 16M '" + image + "' && mkfs.exfat '" + image +
                 "' > /dev/null && device=$(losetup -f --show '" + image +
                 "') && echo \"$device\" > device && mount.exfat-fuse \"$device\" '" + mounted +
                 "' 2>&1"},
      top.path());
  const std::string device = top.read("device").value_or("");
  const auto unmount = [&] {
    support::runProgram("/bin/sh",
                        {"-c", "umount '" + mounted + "'; [ -z \"$1\" ] || losetup -d \"$1\"", "sh",
                         device.substr(0, device.find('\n'))},
                        top.path());
  };
  if (made.exitStatus != 0) {
    unmount();
    GTEST_SKIP() << "no exFAT image can be mounted here: " << made.out << made.err;
  }
  const fs::path stick(mounted);
  support::writeFile(stick / "dictionary.euc", dictionaryOf(entries(), false));
  for (const std::string output : {"DICTIONARY.EUC", "CONFIG.DAT", "Report.euc"}) {
    SCOPED_TRACE(output);
    support::writeFile(stick / "config.dat", "dictionary.euc " + output + " 0 1");
    const support::ToolRun check = support::runCheck(stick);
    EXPECT_EQ(check.exitStatus, 3) << check.out;
    EXPECT_NE(check.out.find("The output path names"), std::string::npos) << check.out;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(stick)) fs::remove(entry.path());
  unmount();
}

// Characters that the C library cannot show in UTF-8 are shown as their bytes, each in its turn:
// a token of 400,000 such bytes is answered at once, not in a time that grows with its square
// (the test's timeout catches that; no test asserts on time).
TEST(CheckTest, ShowsALongTokenOfUnshownCharactersAtOnce) {
  support::TempDir folder;
  std::string pattern;
  while (pattern.size() < 400000) pattern += "\xA9\xA1\xAD\xA1";
  folder.write("dict.euc", dictionaryOf(entries(), false));
  folder.write("config.dat", "dict.euc verbs.euc 2 100 " + pattern);
  const support::ToolRun check = support::runCheck(folder.path(), {}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(check.exitStatus, 3);
  EXPECT_NE(check.out.find("\\xA9\\xA1"), std::string::npos);
  // Shown by its first bytes and its length, wherever it stands.
  EXPECT_LT(check.out.size(), 20000u);
  EXPECT_NE(check.out.find("(400,000 bytes)"), std::string::npos) << check.out;
}

}  // namespace
}  // namespace dictsift::e2e
