/*
 * Checks the bytes that reports and selections leave in a file, and that writing stops at the
 * first line that fails and returns its error. writeRunReport and writeSelection accept either
 * sink here, needing just its writeLine: FileSink passes lines through a LineWriter to a real file
 * that is read back, while FailingSink keeps them in memory and fails at a chosen one.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "output/line_writer.h"
#include "output/run_report.h"
#include "output/selection_writer.h"
#include "support/report_text.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

File openedForWriting(const std::string& path) {
  OpenedFile opened = openForWriting(path);
  EXPECT_TRUE(opened.file) << path;
  // The move is needed: a member of a local variable is not moved implicitly on return.
  return std::move(opened.file);
}

// The lines of a file written through a LineWriter, as the run writes them.
struct FileSink {
  LineWriter writer;
  explicit FileSink(const std::string& path) : writer{openedForWriting(path)} {}
  // Qualified, because the plain name would find this member function and hide the free one.
  IoError writeLine(std::string_view line) { return dictsift::writeLine(writer, line); }
};

// Takes lines until the nth, which fails.
struct FailingSink {
  // Counted from zero: 2 takes two lines and fails the third.
  std::size_t failAt = 0;
  std::vector<std::string> lines{};
  IoError writeLine(std::string_view line) {
    // The refused line is not recorded, so lines shows exactly what was accepted.
    if (lines.size() == failAt) return ENOSPC;
    lines.emplace_back(line);
    return 0;
  }
};

TEST(RunReport, WritesTheCountsBetweenEmptyLines) {
  support::TempDir dir;
  const std::string path = (dir / "report.euc").string();
  dir.write("report.euc", "old content that must go away\n");
  {
    FileSink report(path);
    ASSERT_EQ(writeRunReport(report, runReportLines(3, 2)), 0);
  }
  EXPECT_EQ(dir.read("report.euc"), "\r\nLines In: 3\r\nLines Out: 2\r\n\r\n");
  // 2 bytes for the empty line, 13 and 14 for the counts with their line ends, and 2 for the last
  // empty line.
  EXPECT_EQ(dir.read("report.euc")->size(), 31u);
  {
    FileSink report(path);
    ASSERT_EQ(writeRunReport(report, runReportLines(0, 0)), 0);
  }
  EXPECT_EQ(dir.read("report.euc"), support::reportText(0, 0));
}

TEST(RunReport, FormatsPlainDecimal) {
  EXPECT_EQ(runReportLines(0, 0), (ReportLines{"", "Lines In: 0", "Lines Out: 0", ""}));
  // The largest signed and unsigned 32-bit values, which must not turn negative or wrap.
  EXPECT_EQ(runReportLines(2147483647, 4294967295u)[1], "Lines In: 2147483647");
  EXPECT_EQ(runReportLines(2147483647, 4294967295u)[2], "Lines Out: 4294967295");
  // Counts past 32 bits are printed as they are.
  EXPECT_EQ(runReportLines(5000000000u, 4294967296u),
            (ReportLines{"", "Lines In: 5000000000", "Lines Out: 4294967296", ""}));
}

TEST(RunReport, StopsAtTheFirstLineThatFails) {
  FailingSink report{2};
  EXPECT_EQ(writeRunReport(report, runReportLines(1, 1)), ENOSPC);
  EXPECT_EQ(report.lines, (std::vector<std::string>{"", "Lines In: 1"}));
  // /dev/full opens normally and refuses the bytes, so the error has to come back from the write
  // itself.
  FileSink full("/dev/full");
  EXPECT_EQ(writeRunReport(full, runReportLines(1, 1)), ENOSPC);
}

// Three lines in key order, two of them with equal keys.
Selection sampleSelection(const std::string& first) {
  // The keys arrive as b, a, a and are ordered a, a, b, so the line passed as first is written
  // last.
  KeptEntries kept = makeKeptEntries();
  keepEntry(kept, "b", first, 0);
  keepEntry(kept, "a", "same", 1);
  keepEntry(kept, "a", "same", 2);
  return orderSelection(std::move(kept));
}

TEST(WriteSelection, WritesEverySourceLineWithCrLf) {
  support::TempDir dir;
  const std::string path = (dir / "out").string();
  // The line's own "\r" is kept and a full line end follows it, giving "\r\r\n".
  const std::string first = "\xB4\xC1\xBB\xFA \xA1\xDA\xA4\xAB\xA1\xDB x\r";
  {
    FileSink output(path);
    ASSERT_EQ(writeSelection(output, sampleSelection(first)), 0);
  }
  EXPECT_EQ(dir.read("out"), "same\r\nsame\r\n" + first + "\r\n");
  {
    FileSink output(path);
    ASSERT_EQ(writeSelection(output, Selection{}), 0);
  }
  EXPECT_EQ(dir.read("out"), "");
}

TEST(WriteLine, HandsEachLineToTheSystemAtOnce) {
  support::TempDir dir;
  LineWriter writer{openedForWriting((dir / "out").string())};
  ASSERT_EQ(writeLine(writer, "first"), 0);
  EXPECT_EQ(dir.read("out"), "first\r\n") << "visible before the next write or the close";
  ASSERT_EQ(writeLine(writer, ""), 0);
  EXPECT_EQ(dir.read("out"), "first\r\n\r\n");
  // 7 bytes for "first" with its line end and 2 for the empty line.
  EXPECT_EQ(writer.wholeLineBytes, 9u);
  EXPECT_EQ(finishLines(writer), 0);
}

TEST(WriteSelection, StopsAtTheFirstLineThatFails) {
  FailingSink output{1};
  EXPECT_EQ(writeSelection(output, sampleSelection("x")), ENOSPC);
  EXPECT_EQ(output.lines, (std::vector<std::string>{"same"}));
  FileSink full("/dev/full");
  EXPECT_EQ(writeSelection(full, sampleSelection("x")), ENOSPC);
}

}  // namespace
}  // namespace dictsift
