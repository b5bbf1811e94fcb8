#include <gtest/gtest.h>

#include <string>

#include "output/run_report.h"
#include "output/selection_writer.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

TEST(RunReport, WritesTheCountsBetweenEmptyLines) {
  testing::TempDir dir;
  const std::string path = (dir / "report.euc").string();
  dir.write("report.euc", "old content that must go away\n");
  ASSERT_TRUE(writeRunReport(path.c_str(), 3, 2));
  EXPECT_EQ(dir.read("report.euc"), "\r\nLines In: 3\r\nLines Out: 2\r\n\r\n");
  EXPECT_EQ(dir.read("report.euc")->size(), 31u);
}

TEST(RunReport, FormatsPlainDecimal) {
  EXPECT_EQ(runReportLines(0, 0),
            (std::array<std::string, 4>{"", "Lines In: 0", "Lines Out: 0", ""}));
  EXPECT_EQ(runReportLines(2147483647, 4294967295u)[1], "Lines In: 2147483647");
  EXPECT_EQ(runReportLines(2147483647, 4294967295u)[2], "Lines Out: 4294967295");
  EXPECT_EQ(runReportLines(-5, 10)[1], "Lines In: -5");
}

TEST(RunReport, FailsWhenTheFileCannotBeCreatedOrWritten) {
  testing::TempDir dir;
  EXPECT_FALSE(writeRunReport(dir.path().c_str(), 1, 1)) << "a folder";
  EXPECT_FALSE(writeRunReport("/dev/full", 1, 1));
}

Selection sampleSelection() {
  Selection selection;
  insertEntry(selection, "b", {"\xB4\xC1\xBB\xFA \xA1\xDA\xA4\xAB\xA1\xDB x\r", "", "", ""});
  insertEntry(selection, "a", {"same", "", "", ""});
  insertEntry(selection, "a", {"same", "", "", ""});
  return selection;
}

TEST(WriteSelection, WritesEverySourceLineWithCrLf) {
  testing::TempDir dir;
  const std::string path = (dir / "out").string();
  ASSERT_TRUE(writeSelection(openForWriting(path), sampleSelection()));
  EXPECT_EQ(dir.read("out"), "same\r\nsame\r\n\xB4\xC1\xBB\xFA \xA1\xDA\xA4\xAB\xA1\xDB x\r\r\n");
  ASSERT_TRUE(writeSelection(openForWriting(path), Selection{}));
  EXPECT_EQ(dir.read("out"), "");
}

TEST(WriteLine, HandsEachLineToTheSystemAtOnce) {
  testing::TempDir dir;
  const std::string path = (dir / "out").string();
  FileHandle file = openForWriting(path);
  ASSERT_TRUE(writeLine(file.get(), "first"));
  EXPECT_EQ(dir.read("out"), "first\r\n") << "visible before the next write or the close";
  ASSERT_TRUE(writeLine(file.get(), ""));
  EXPECT_EQ(dir.read("out"), "first\r\n\r\n");
  EXPECT_TRUE(closeFile(file));
}

TEST(WriteSelection, ReportsAFullDisk) {
  EXPECT_FALSE(writeSelection(openForWriting("/dev/full"), sampleSelection()));
}

}  // namespace
}  // namespace dictsift
