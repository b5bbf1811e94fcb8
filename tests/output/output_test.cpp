#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <utility>

#include "output/line_writer.h"
#include "output/run_report.h"
#include "output/selection_writer.h"
#include "support/report_text.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

TEST(RunReport, WritesTheCountsBetweenEmptyLines) {
  support::TempDir dir;
  const std::string path = (dir / "report.euc").string();
  dir.write("report.euc", "old content that must go away\n");
  ASSERT_EQ(writeRunReport(path, runReportLines(3, 2)), 0);
  EXPECT_EQ(dir.read("report.euc"), "\r\nLines In: 3\r\nLines Out: 2\r\n\r\n");
  EXPECT_EQ(dir.read("report.euc")->size(), 31u);
  ASSERT_EQ(writeRunReport(path, runReportLines(0, 0)), 0);
  EXPECT_EQ(dir.read("report.euc"), support::reportText(0, 0));
}

TEST(RunReport, FormatsPlainDecimal) {
  EXPECT_EQ(runReportLines(0, 0), (ReportLines{"", "Lines In: 0", "Lines Out: 0", ""}));
  EXPECT_EQ(runReportLines(2147483647, 4294967295u)[1], "Lines In: 2147483647");
  EXPECT_EQ(runReportLines(2147483647, 4294967295u)[2], "Lines Out: 4294967295");
  // Counts past 32 bits are printed as they are.
  EXPECT_EQ(runReportLines(5000000000u, 4294967296u),
            (ReportLines{"", "Lines In: 5000000000", "Lines Out: 4294967296", ""}));
}

TEST(RunReport, TellsWhyTheFileCannotBeCreatedOrWritten) {
  support::TempDir dir;
  EXPECT_EQ(writeRunReport(dir.path().string(), runReportLines(1, 1)), EISDIR);
  EXPECT_EQ(writeRunReport("/dev/full", runReportLines(1, 1)), ENOSPC);
}

// Three lines in key order, two of them with equal keys.
Selection sampleSelection(const std::string& first) {
  EntryIndex index = makeEntryIndex();
  insertEntry(index, "b", first, 0);
  insertEntry(index, "a", "same", 1);
  insertEntry(index, "a", "same", 2);
  return orderSelection(std::move(index));
}

File openedForWriting(const std::string& path) {
  OpenedFile opened = openForWriting(path);
  EXPECT_TRUE(opened.file) << path;
  return std::move(opened.file);
}

TEST(WriteSelection, WritesEverySourceLineWithCrLf) {
  support::TempDir dir;
  const std::string path = (dir / "out").string();
  const std::string first = "\xB4\xC1\xBB\xFA \xA1\xDA\xA4\xAB\xA1\xDB x\r";
  ASSERT_EQ(writeSelection(openedForWriting(path), sampleSelection(first)), 0);
  EXPECT_EQ(dir.read("out"), "same\r\nsame\r\n" + first + "\r\n");
  ASSERT_EQ(writeSelection(openedForWriting(path), Selection{}), 0);
  EXPECT_EQ(dir.read("out"), "");
}

TEST(WriteLine, HandsEachLineToTheSystemAtOnce) {
  support::TempDir dir;
  LineWriter writer{openedForWriting((dir / "out").string())};
  ASSERT_EQ(writeLine(writer, "first"), 0);
  EXPECT_EQ(dir.read("out"), "first\r\n") << "visible before the next write or the close";
  ASSERT_EQ(writeLine(writer, ""), 0);
  EXPECT_EQ(dir.read("out"), "first\r\n\r\n");
  EXPECT_EQ(writer.wholeLines, 9u);
  EXPECT_EQ(finishLines(writer), 0);
}

TEST(WriteSelection, ReportsAFullDisk) {
  EXPECT_EQ(writeSelection(openedForWriting("/dev/full"), sampleSelection("x")), ENOSPC);
}

}  // namespace
}  // namespace dictsift
