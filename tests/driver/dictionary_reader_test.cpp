#include "driver/dictionary_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// The lines that the reader gives for the file bytes, read through blocks of blockSize (0: sized
// by the file). Every line must still hold its bytes once the whole file has been read.
std::vector<std::string> readLines(const std::string& bytes, std::size_t blockSize) {
  const File file = support::fileHolding(bytes);
  DictionaryReader reader = makeDictionaryReader(file, blockSize);
  std::vector<std::string_view> views;
  std::vector<std::string> copies;
  std::string_view line;
  ReadStatus status;
  while ((status = readDictionaryLine(reader, line)) == ReadStatus::Line) {
    views.push_back(line);
    copies.emplace_back(line);
  }
  EXPECT_EQ(status, ReadStatus::EndOfFile);
  EXPECT_EQ(readDictionaryLine(reader, line), ReadStatus::EndOfFile) << "the end stays the end";
  EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), copies)
      << "a line changed after it was read";
  return copies;
}

TEST(ReadDictionaryLine, AppliesTheLineEndRules) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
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
    for (const std::size_t blockSize : {0u, 1u, 2u, 3u, 7u, 4096u}) {
      EXPECT_EQ(readLines(c.bytes, blockSize), c.lines) << c.what << ", block " << blockSize;
    }
  }
}

TEST(ReadDictionaryLine, ReadsLongLinesWholeAcrossBlocks) {
  const std::string longLine(100000, '\xB4');
  const std::string exact(1023, 'x');
  const std::string bytes = longLine + "\r\n" + exact + "\n" + longLine;
  for (const std::size_t blockSize : {0u, 5u, 4096u}) {
    EXPECT_EQ(readLines(bytes, blockSize), (std::vector<std::string>{longLine, exact, longLine}))
        << "block " << blockSize;
  }
}

TEST(ReadDictionaryLine, ReportsAFolderAsUnreadable) {
  support::TempDir dir;
  const File folder = openForReading(dir.path().string());
  ASSERT_TRUE(folder) << "a folder opens for reading on this system";
  DictionaryReader reader = makeDictionaryReader(folder);
  std::string_view line;
  EXPECT_EQ(readDictionaryLine(reader, line), ReadStatus::ReadError);
}

}  // namespace
}  // namespace dictsift
