#include <gtest/gtest.h>

#include <string>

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
  ASSERT_TRUE(writeRunReport(path.c_str(), 3, 2));
  EXPECT_EQ(dir.read("report.euc"), "\r\nLines In: 3\r\nLines Out: 2\r\n\r\n");
  EXPECT_EQ(dir.read("report.euc")->size(), 31u);
  ASSERT_TRUE(writeRunReport(path.c_str(), 0, 0));
  EXPECT_EQ(dir.read("report.euc"), support::reportText(0, 0));
}

TEST(RunReport, FormatsPlainDecimal) {
  EXPECT_EQ(runReportLines(0, 0),
            (std::array<std::string, 4>{"", "Lines In: 0", "Lines Out: 0", ""}));
  EXPECT_EQ(runReportLines(2147483647, 4294967295u)[1], "Lines In: 2147483647");
  EXPECT_EQ(runReportLines(2147483647, 4294967295u)[2], "Lines Out: 4294967295");
  // Counts past 32 bits are printed as they are.
  EXPECT_EQ(runReportLines(5000000000u, 4294967296u),
            (std::array<std::string, 4>{"", "Lines In: 5000000000", "Lines Out: 4294967296", ""}));
}

TEST(RunReport, FailsWhenTheFileCannotBeCreatedOrWritten) {
  support::TempDir dir;
  EXPECT_FALSE(writeRunReport(dir.path().c_str(), 1, 1)) << "a folder";
  EXPECT_FALSE(writeRunReport("/dev/full", 1, 1));
}

// Three lines kept alive by the test, in an index, and the whole index as a selection.
struct SampleSelection {
  const std::string first = "\xB4\xC1\xBB\xFA \xA1\xDA\xA4\xAB\xA1\xDB x\r";
  const std::string same = "same";
  EntryIndex index;
  Selection selection;

  SampleSelection() {
    insertEntry(index, "b", {first, {}, {}, {}});
    insertEntry(index, "a", {same, {}, {}, {}});
    insertEntry(index, "a", {same, {}, {}, {}});
    selection = wholeIndex(index);
  }
};

TEST(WriteSelection, WritesEverySourceLineWithCrLf) {
  support::TempDir dir;
  const std::string path = (dir / "out").string();
  const SampleSelection sample;
  ASSERT_TRUE(writeSelection(openForWriting(path), sample.selection));
  EXPECT_EQ(dir.read("out"), "same\r\nsame\r\n" + sample.first + "\r\n");
  const EntryIndex empty;
  ASSERT_TRUE(writeSelection(openForWriting(path), wholeIndex(empty)));
  EXPECT_EQ(dir.read("out"), "");
}

TEST(WriteLine, HandsEachLineToTheSystemAtOnce) {
  support::TempDir dir;
  const std::string path = (dir / "out").string();
  LineWriter writer{openForWriting(path)};
  ASSERT_TRUE(writeLine(writer, "first"));
  EXPECT_EQ(dir.read("out"), "first\r\n") << "visible before the next write or the close";
  ASSERT_TRUE(writeLine(writer, ""));
  EXPECT_EQ(dir.read("out"), "first\r\n\r\n");
  EXPECT_EQ(writer.wholeLines, 9u);
  EXPECT_TRUE(finishLines(writer));
}

TEST(WriteSelection, ReportsAFullDisk) {
  const SampleSelection sample;
  EXPECT_FALSE(writeSelection(openForWriting("/dev/full"), sample.selection));
}

}  // namespace
}  // namespace dictsift
