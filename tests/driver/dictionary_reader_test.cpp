/*
 * Checks how a dictionary's bytes are cut into lines and how the end of the data and a failed read
 * are reported. The line tests go through one helper, which reads the same bytes from a file and
 * from memory and requires equal results. They repeat this with several starting window sizes,
 * since where a window ends must not change a line. The last test calls the reader directly, to
 * see its error.
 */
#include "driver/dictionary_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/held_file.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// The lines that the reader gives for the file bytes, read through a window of windowSize bytes
// at first.
// The same from a file and from the bytes held in memory.
std::vector<std::string> readLines(const std::string& bytes, std::size_t windowSize) {
  const File file = support::fileHolding(bytes);
  // Indexed by held: read[0] gets the lines from the file, read[1] those from memory.
  std::vector<std::string> read[2];
  for (const bool held : {false, true}) {
    Source source = held ? Source{nullptr, bytes} : Source{&file};
    DictionaryReader reader = makeDictionaryReader(source, windowSize);
    std::string_view line;
    ReadStatus status;
    while ((status = readDictionaryLine(reader, line)) == ReadStatus::Line) {
      // Copies the bytes out of the view, so the kept lines don't depend on what the next read
      // does to the reader's storage.
      read[held].emplace_back(line);
    }
    EXPECT_EQ(status, ReadStatus::EndOfFile);
    EXPECT_EQ(readDictionaryLine(reader, line), ReadStatus::EndOfFile) << "the end stays the end";
  }
  EXPECT_EQ(read[0], read[1]) << "a file and its bytes held read otherwise";
  return read[0];
}

TEST(ReadDictionaryLine, AppliesTheLineEndRules) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Literals are split after \x1A because a following b or c would be taken as another hex digit.
  // The s suffix keeps the bytes after \0, which a plain literal would lose on conversion to
  // std::string.
  const std::vector<Case> cases{
      {"empty file", "", {}},
      {"lines", "a\nbb\n\nc\n", {"a", "bb", "", "c"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR stays", "a\rb\r\r\n\r", {"a\rb\r", "\r"}},
      {"last line without LF", "a\nlast", {"a", "last"}},
      {"0x1A ends the file",
       "a\nb\x1A"
       "c\nd\n",
       {"a", "b"}},
      {"0x1A at the start of a line",
       "a\n\x1A"
       "b\n",
       {"a"}},
      {"CR before 0x1A is kept", "a\r\x1A", {"a\r"}},
      {"0x00 ends the line", "ab\0cd\r\nef\n"s, {"ab", "ef"}},
      {"0x00 first", "\0x\n\0"s, {"", ""}},
  };
  for (const Case& c : cases) {
    // With a window of 1 byte, CR and LF can't arrive together at first.
    for (const std::size_t windowSize : {1u, 2u, 3u, 7u, 4096u, 65536u}) {
      EXPECT_EQ(readLines(c.bytes, windowSize), c.lines) << c.what << ", window " << windowSize;
    }
  }
}

TEST(ReadDictionaryLine, ReadsLongLinesWholeAcrossWindows) {
  // Longer than the largest window below, 65,536 bytes, so no starting window holds it whole.
  const std::string longLine(100000, '\xB4');
  const std::string exact(1023, 'x');
  const std::string bytes = longLine + "\r\n" + exact + "\n" + longLine;
  for (const std::size_t windowSize : {5u, 4096u, 65536u}) {
    EXPECT_EQ(readLines(bytes, windowSize), (std::vector<std::string>{longLine, exact, longLine}))
        << "window " << windowSize;
  }
  // Many lines through a small window: each read fills half of it at least.
  std::string many;
  std::vector<std::string> expected;
  for (int i = 0; i < 2000; ++i) {
    // Lengths vary so that line ends fall at shifting places in the window. The longest, at i =
    // 1035, takes 47 bytes with its CR LF: under 64, but over half of it.
    expected.push_back("line " + std::to_string(i) +
                       std::string(static_cast<std::size_t>(i % 37), 'x'));
    many += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  EXPECT_EQ(readLines(many, 64), expected);
}

TEST(ReadDictionaryLine, ReportsAFolderAsUnreadable) {
  support::TempDir dir;
  const OpenedFile folder = openForReading(dir.path().string());
  // Opening succeeds here, so the error can only come from the first read.
  ASSERT_TRUE(folder.file) << "a folder opens for reading on this system";
  Source source{&folder.file};
  DictionaryReader reader = makeDictionaryReader(source);
  std::string_view line;
  EXPECT_EQ(readDictionaryLine(reader, line), ReadStatus::ReadError);
  EXPECT_EQ(reader.error, EISDIR);
}

}  // namespace
}  // namespace dictsift
