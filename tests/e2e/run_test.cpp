// End-to-end runs of the built executable in a fresh folder: exit status, the files present
// afterwards, and their exact bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/euc_bytes.h"
#include "support/files.h"
#include "support/report_text.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

using namespace std::string_literals;
using Names = std::set<std::string>;

using support::C;
using support::I;
using support::KAN;
using support::O;
using support::RU;

std::string report(int in, int out) {
  return support::reportText(static_cast<std::uint64_t>(in), static_cast<std::uint64_t>(out));
}

class RunTest : public ::testing::Test {
 protected:
  support::TempDir dir;

  // Runs the tool in the folder; it must print nothing, whatever happens.
  int run(const support::ToolLimits& limits = {}) {
    const support::ToolRun result = support::runTool(dir.path(), limits);
    EXPECT_EQ(result.out, "") << "stdout";
    EXPECT_EQ(result.err, "") << "stderr";
    return result.exitStatus;
  }

  // Writes config.dat and the dictionary, runs, and returns the status.
  int runOn(const std::string& dictionary, const std::string& config = "dict.euc out.euc 0 0") {
    dir.write("config.dat", config);
    dir.write("dict.euc", dictionary);
    return run();
  }
};

TEST_F(RunTest, SelectsSortsAndReports) {
  const std::string verb2 =
      "\xBF\xA9\xA4\xD9" + RU + " " + O + "\xA4\xBF\xA4\xD9" + RU + C + " /(v1,vt) to eat/";
  const std::string verb1 = "\xB8\xAB" + RU + " " + O + "\xA4\xDF" + RU + C + " /(v1,vt) to see/";
  const std::string adjective = "\xC0\xD6" + I + " " + O + "\xA4\xA2\xA4\xAB" + I + C + " /red/";
  const std::string comment = "# a comment";
  ASSERT_EQ(runOn(comment + "\n" + verb2 + "\n\n" + adjective + "\r\n" + verb1 + "\n",
                  "dict.euc out.euc 0 1"),
            0);
  // Key order by headword: B8 AB (see) before BF A9 (eat).
  EXPECT_EQ(dir.read("out.euc"), verb1 + "\r\n" + verb2 + "\r\n");
  EXPECT_EQ(dir.read("report.euc"), report(4, 2));
  EXPECT_EQ(dir.names(), (Names{"config.dat", "dict.euc", "out.euc", "report.euc"}));
}

TEST_F(RunTest, ReportOfThreeInTwoOutIs31Bytes) {
  ASSERT_EQ(runOn("b " + O + "x" + C + " to go\na y food\nc " + O + "z" + C + " to do\n",
                  "dict.euc out.euc 1 100 to"),
            0);
  EXPECT_EQ(dir.read("out.euc"), "b " + O + "x" + C + " to go\r\nc " + O + "z" + C + " to do\r\n");
  EXPECT_EQ(dir.read("report.euc"), "\r\nLines In: 3\r\nLines Out: 2\r\n\r\n");
}

TEST_F(RunTest, EmptyAndBlankDictionaries) {
  for (const std::string& dictionary : {""s, "\n\r\n \t\n\xA1\xA1\n \xA1\xA1\t\n"s}) {
    ASSERT_EQ(runOn(dictionary), 0);
    EXPECT_EQ(dir.read("out.euc"), "");
    EXPECT_EQ(dir.read("report.euc"), report(0, 0));
  }
}

TEST_F(RunTest, LineEndsAndSpecialBytes) {
  struct Case {
    const char* what;
    std::string dictionary;
    std::string output;
  };
  const std::string longLine = KAN + " " + O + "x" + C + " " + std::string(300000, 'g');
  const std::vector<Case> cases{
      {"CR LF", "b 1\r\na 2\r\n", "a 2\r\nb 1\r\n"},
      {"lone CR kept", "b 1\ra\r\n", "b 1\ra\r\n"},
      {"last line without LF", "b 1\na 2", "a 2\r\nb 1\r\n"},
      {"blank last line without LF", "b 1\n \t\xA1\xA1", "b 1\r\n"},
      {"0x1A ends the file",
       "b 1\nc 3\x1A"
       "a 2\n",
       "b 1\r\nc 3\r\n"},
      {"0x1A at the start of a line",
       "b 1\n\x1A"
       "a 2\n",
       "b 1\r\n"},
      {"0x00 ends a line", "b 1\0zzz\na 2\n"s, "a 2\r\nb 1\r\n"},
      {"line of 1023 bytes", std::string(1021, 'x') + " 1\n", std::string(1021, 'x') + " 1\r\n"},
      {"long lines whole", longLine + "\n" + longLine, longLine + "\r\n" + longLine + "\r\n"},
      {"comment lines first", "b 1\n#z\n#a\n", "#z\r\n#a\r\nb 1\r\n"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(runOn(c.dictionary, "dict.euc out.euc 1 0"), 0) << c.what;
    EXPECT_EQ(dir.read("out.euc"), c.output) << c.what;
  }
}

// A process that writes bytes into a named pipe and then keeps it open until the test ends.
class PipeWriter {
 public:
  PipeWriter(const std::filesystem::path& pipe, std::string bytes) {
    if (mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(pipe.c_str(), O_WRONLY);
      if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        _exit(1);
      }
      pause();
      _exit(0);
    }
  }
  ~PipeWriter() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

 private:
  pid_t pid_ = -1;
};

// Nothing past the last token of the settings, nor past a 0x1A in the dictionary, is waited
// for: pipes that stay open do not hold the run up (a hang here ends in the test's timeout).
TEST_F(RunTest, StopsReadingAtTheLastTokenAndAt1A) {
  PipeWriter settings(dir / "config.dat", "dict.euc out.euc 1 0\n");
  PipeWriter dictionary(dir / "dict.euc", "b 1\na 2\n\x1A");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(dir.read("out.euc"), "a 2\r\nb 1\r\n");
  EXPECT_EQ(dir.read("report.euc"), report(2, 2));
}

TEST_F(RunTest, OutputMayNameTheInputOrTheReport) {
  ASSERT_EQ(runOn("b 1\na 2\n", "dict.euc dict.euc 1 0"), 0);
  EXPECT_EQ(dir.read("dict.euc"), "a 2\r\nb 1\r\n");
  EXPECT_EQ(dir.read("report.euc"), report(2, 2));

  ASSERT_EQ(runOn("b 1\na 2\n", "dict.euc report.euc 1 0"), 0);
  EXPECT_EQ(dir.read("report.euc"), report(2, 2));
  EXPECT_EQ(dir.names(), (Names{"config.dat", "dict.euc", "report.euc"}));
}

// Only an outputPath that names the dictionary changes it; every other run leaves its bytes,
// whatever they hold, as they were.
TEST_F(RunTest, DictionaryIsLeftAsItWas) {
  const std::string dictionary = "b " + O + "x" + C + " to go\r\na 2\rz\n\n#c\0tail\n"s + KAN +
                                 "\xA4\nlast\x1A after the end\n";
  for (const std::string& settings :
       {"0 0"s, "1 1"s, "2 2"s, "2 100 go"s, "-1 0"s, "1x"s, "3 100"s}) {
    ASSERT_EQ(runOn(dictionary, "dict.euc out.euc " + settings), 0) << settings;
    EXPECT_EQ(dir.read("dict.euc"), dictionary) << settings;
  }
  ASSERT_EQ(runOn(dictionary, "dict.euc ./dict.euc 1 0"), 0);
  EXPECT_EQ(dir.read("dict.euc"),
            "#c\r\na 2\rz\r\nlast\r\nb " + O + "x" + C + " to go\r\n" + KAN + "\xA4\r\n")
      << "the dictionary replaced by the sorted output";
}

TEST_F(RunTest, ReplacesExistingFiles) {
  dir.write("out.euc", "previous output that is longer than the new one\n");
  dir.write("report.euc", "previous report that is longer than the new one\n");
  ASSERT_EQ(runOn("a 1\n"), 0);
  EXPECT_EQ(dir.read("out.euc"), "a 1\r\n");
  EXPECT_EQ(dir.read("report.euc"), report(1, 1));
}

TEST_F(RunTest, BadNumbersInTheSettingsReadAsZero) {
  // keyField 1 is read, selectMode fails at the x and is 0: everything, keyed by reading.
  ASSERT_EQ(runOn("k1 " + O + "b" + C + " g\nk2 " + O + "a" + C + " g\n", "dict.euc out.euc 1x 1"),
            0);
  EXPECT_EQ(dir.read("out.euc"), "k2 " + O + "a" + C + " g\r\nk1 " + O + "b" + C + " g\r\n");
}

// The bundled example gives the counts that its notes promise, under every rule.
TEST_F(RunTest, BundledExample) {
  const std::string examples = DICTSIFT_EXAMPLES_DIR;
  const std::string dictionary = support::readFile(examples + "/dictionary.euc").value();
  EXPECT_EQ(support::readFile(examples + "/config.dat"), "dictionary.euc verbs.euc 0 1\n");
  const std::vector<std::pair<std::string, int>> cases{
      {"0 1", 16}, {"1 2", 6}, {"2 100 water", 2}, {"0 0", 40}};
  for (const auto& [settings, linesOut] : cases) {
    dir.write("dictionary.euc", dictionary);
    dir.write("config.dat", "dictionary.euc out.euc " + settings);
    ASSERT_EQ(run(), 0) << settings;
    EXPECT_EQ(dir.read("report.euc"), report(40, linesOut)) << settings;
  }
}

// A lone --help, -h or --version prints and touches no file; any other arguments are ignored,
// and the job runs as without them.
TEST_F(RunTest, HelpAndVersionTouchNoFile) {
  dir.write("config.dat", "dict.euc out.euc 1 0");
  dir.write("dict.euc", "b 1\na 2\n");
  dir.write("out.euc", "old output\n");
  struct Call {
    std::vector<std::string> arguments;
    std::string out;  // the start of what it prints; empty for a run
  };
  const std::vector<Call> asking{
      {{"--help"}, "Usage: dictsift\n"},
      {{"-h"}, "Usage: dictsift\n"},
      {{"--version"}, "dictsift " DICTSIFT_VERSION "\n"},
  };
  for (const Call& call : asking) {
    const support::ToolRun result = support::runTool(dir.path(), {}, call.arguments);
    EXPECT_EQ(result.exitStatus, 0) << call.arguments[0];
    EXPECT_TRUE(result.out.starts_with(call.out)) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.read("out.euc"), "old output\n") << call.arguments[0];
    EXPECT_EQ(dir.names(), (Names{"config.dat", "dict.euc", "out.euc"})) << call.arguments[0];
  }
  const std::string help = support::runTool(dir.path(), {}, {"--help"}).out;
  // Before an install, the manual as the build left it beside the program.
  const std::string manual =
      "The manual: man -l " +
      (std::filesystem::path(support::dictsiftPath()).parent_path() / "man" / "dictsift.1")
          .string() +
      ".\n";
  for (const std::string& said : {"config.dat"s, "dictsift-check"s, manual}) {
    EXPECT_NE(help.find(said), std::string::npos) << said << help;
  }
  for (const std::vector<std::string>& ignored :
       std::vector<std::vector<std::string>>{{"--help", "x"}, {"--bogus"}, {"help"}}) {
    std::filesystem::remove(dir / "report.euc");
    const support::ToolRun result = support::runTool(dir.path(), {}, ignored);
    EXPECT_EQ(result.exitStatus, 0) << ignored[0];
    EXPECT_EQ(result.out, "") << ignored[0];
    EXPECT_EQ(dir.read("out.euc"), "a 2\r\nb 1\r\n") << ignored[0];
    EXPECT_EQ(dir.read("report.euc"), report(2, 2)) << ignored[0];
  }
}

// Each failure ends with status 1 and leaves exactly the files named; files that exist before
// the failing step and are not yet due are left untouched.
class FailureTest : public RunTest {
 protected:
  const std::string oldOut = "old output\n";
  const std::string oldReport = "old report\n";

  void SetUp() override {
    dir.write("dict.euc", "b 1\na 2\n");
    dir.write("out.euc", oldOut);
    dir.write("report.euc", oldReport);
  }
  void expectUntouched() {
    EXPECT_EQ(dir.read("dict.euc"), "b 1\na 2\n");
    EXPECT_EQ(dir.read("out.euc"), oldOut);
    EXPECT_EQ(dir.read("report.euc"), oldReport);
  }
};

TEST_F(FailureTest, NoSettingsFile) {
  EXPECT_EQ(run(), 1);
  expectUntouched();
  EXPECT_EQ(dir.names(), (Names{"dict.euc", "out.euc", "report.euc"}));
}

TEST_F(FailureTest, SettingsThatNameNoFile) {
  for (const std::string& config :
       {""s, "missing.euc out.euc 0 0"s, "dict.euc"s, "dict.euc\0x out.euc 0 0"s}) {
    dir.write("config.dat", config);
    EXPECT_EQ(run(), 1) << ::testing::PrintToString(config);
    expectUntouched();
    EXPECT_EQ(dir.names(), (Names{"config.dat", "dict.euc", "out.euc", "report.euc"}));
  }
}

TEST_F(FailureTest, UnreadableSettingsOrDictionary) {
  std::filesystem::create_directory(dir / "folder");
  dir.write("config.dat", "folder out.euc 0 0");
  EXPECT_EQ(run(), 1) << "dictionary is a folder";
  expectUntouched();

  std::filesystem::remove(dir / "config.dat");
  std::filesystem::create_directory(dir / "config.dat");
  EXPECT_EQ(run(), 1) << "config.dat is a folder";
  expectUntouched();
}

TEST_F(FailureTest, OutputCannotBeOpened) {
  std::filesystem::create_directory(dir / "folder");
  for (const std::string& config :
       {"dict.euc folder 0 0"s, "dict.euc missing/out.euc 0 0"s, "dict.euc out.euc\0x 0 0"s}) {
    dir.write("config.dat", config);
    EXPECT_EQ(run(), 1) << ::testing::PrintToString(config);
    expectUntouched();
    EXPECT_EQ(dir.names(), (Names{"config.dat", "dict.euc", "folder", "out.euc", "report.euc"}));
  }
}

TEST_F(FailureTest, OutputWriteFails) {
  dir.write("config.dat", "dict.euc /dev/full 0 0");
  EXPECT_EQ(run(), 1);
  expectUntouched();

  std::filesystem::remove(dir / "report.euc");
  std::filesystem::create_symlink("/dev/full", dir / "full.euc");
  dir.write("config.dat", "dict.euc full.euc 0 0");
  EXPECT_EQ(run(), 1) << "output through a link to a full disk";
  EXPECT_EQ(dir.names(), (Names{"config.dat", "dict.euc", "full.euc", "out.euc"}))
      << "no report is created";
}

TEST_F(FailureTest, ReportCannotBeCreatedOrWritten) {
  std::filesystem::remove(dir / "report.euc");
  std::filesystem::create_directory(dir / "report.euc");
  dir.write("config.dat", "dict.euc out.euc 1 0");
  EXPECT_EQ(run(), 1) << "report.euc is a folder";
  EXPECT_EQ(dir.read("out.euc"), "a 2\r\nb 1\r\n") << "the output is complete";

  std::filesystem::remove(dir / "report.euc");
  std::filesystem::create_symlink("/dev/full", dir / "report.euc");
  EXPECT_EQ(run(), 1) << "report.euc on a full disk";
  EXPECT_EQ(dir.read("out.euc"), "a 2\r\nb 1\r\n");
}

// A pipe whose reader has gone, as the output, is a write that fails: status 1, not a death by
// signal, and no report.
TEST_F(FailureTest, OutputToAPipeWithNoReader) {
  dir.write("config.dat", "dict.euc /dev/stdout 0 0");
  std::filesystem::remove(dir / "report.euc");
  const support::ToolRun result = support::runTool(dir.path(), {.stdoutToClosedPipe = true});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(dir.names(), (Names{"config.dat", "dict.euc", "out.euc"}));
}

// A write that fails part of the way through a line, as on a disk that fills up, leaves whole
// lines only: under a file-size limit the output is cut back to its last whole line.
TEST_F(FailureTest, AFailedWriteLeavesWholeLinesOnly) {
  std::string dictionary;
  std::string output;
  for (int i = 10; i < 40; ++i) {
    const std::string line = "k" + std::to_string(i) + " a gloss of some length";
    dictionary += line + "\n";
    output += line + "\r\n";
  }
  dir.write("dict.euc", dictionary);
  dir.write("config.dat", "dict.euc out.euc 0 0");
  const std::size_t lineSize = output.find('\n') + 1;
  for (const unsigned long limit : {100ul, 2ul * lineSize, 2ul * lineSize + 1, 1ul}) {
    dir.write("report.euc", oldReport);
    EXPECT_EQ(run({.fileSizeBytes = limit}), 1) << limit;
    EXPECT_EQ(dir.read("out.euc"), output.substr(0, limit / lineSize * lineSize)) << limit;
    EXPECT_EQ(dir.read("report.euc"), oldReport) << limit;
  }
  // The output fits and the report does not: it too holds whole lines only.
  dir.write("dict.euc", "a 1\n");
  EXPECT_EQ(run({.fileSizeBytes = 20}), 1);
  EXPECT_EQ(dir.read("out.euc"), "a 1\r\n");
  EXPECT_EQ(dir.read("report.euc"), "\r\nLines In: 1\r\n");
}

// About 4.5 MB of dictionary for each 100,000 lines, and some 30 MB of entries.
std::string bigDictionary(int lines) {
  std::string big;
  for (int i = 0; i < lines; ++i) {
    big.append(KAN).append(std::to_string(i)).append(" ").append(O).append("\xA4\xAB").append(C);
    big.append(" a gloss long enough to fill\n");
  }
  return big;
}

TEST_F(FailureTest, OutOfMemoryEndsWithStatus2BeforeTheOutputIsCreated) {
  if (!support::kAddressSpaceLimitWorks) GTEST_SKIP() << "no address-space limit under ASan";
  // About 45 MB of dictionary: more than the whole address space left to the run.
  const std::string big = bigDictionary(1000000);
  dir.write("dict.euc", big);
  dir.write("config.dat", "dict.euc fresh.euc 0 0");
  EXPECT_EQ(run({.addressSpaceBytes = 32ul << 20}), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "fresh.euc"));
  EXPECT_EQ(dir.read("report.euc"), oldReport);

  dir.write("config.dat", "dict.euc out.euc 0 0");
  EXPECT_EQ(run({.addressSpaceBytes = 32ul << 20}), 2);
  EXPECT_EQ(dir.read("out.euc"), oldOut) << "an existing output file is not emptied";
  EXPECT_EQ(dir.read("report.euc"), oldReport);
  EXPECT_TRUE(dir.read("dict.euc") == big) << "the dictionary is left as it was";
}

TEST_F(FailureTest, OutOfMemoryLeavesTheOutputAndReportUntouched) {
  if (!support::kAddressSpaceLimitWorks) GTEST_SKIP() << "no address-space limit under ASan";
  dir.write("dict.euc", bigDictionary(300000));
  dir.write("config.dat", "dict.euc out.euc 0 0");
  // The smallest address space, to 512 KB, in which the run completes. Just below it, the last
  // and largest claim fails, and every claim is made before the output file is opened.
  unsigned long fails = 8ul << 20;
  unsigned long fits = 1ul << 30;
  while (fits - fails > (512ul << 10)) {
    const unsigned long middle = fails + (fits - fails) / 2;
    const int status = run({.addressSpaceBytes = middle});
    ASSERT_TRUE(status == 0 || status == 2) << status;
    (status == 0 ? fits : fails) = middle;
  }
  ASSERT_EQ(run({.addressSpaceBytes = fits}), 0);

  dir.write("out.euc", oldOut);
  dir.write("report.euc", oldReport);
  EXPECT_EQ(run({.addressSpaceBytes = fails}), 2);
  EXPECT_EQ(dir.read("out.euc"), oldOut);
  EXPECT_EQ(dir.read("report.euc"), oldReport);
}

}  // namespace
}  // namespace dictsift
