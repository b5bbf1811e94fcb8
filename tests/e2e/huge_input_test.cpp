// Hostile and huge dictionaries, run end to end: each must finish (ctest's timeout guards
// against a hang or a quadratic cost) with exactly the right output and report, and leave the
// dictionary as it was. The data is made here, not stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "driver/setting_values.h"
#include "parse/entry_line_parser.h"
#include "support/euc_bytes.h"
#include "support/reference_lines.h"
#include "support/report_text.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

using support::C;
using support::IS;
using support::KAN;
using support::KANA;
using support::O;
using support::reportText;

// The lines joined as the output file holds them, each ended by CR LF.
std::string outputOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

class HugeInputTest : public ::testing::Test {
 protected:
  support::TempDir dir;

  // Runs on the dictionary with the settings; the run must print nothing, leave the dictionary
  // unchanged and end with status 0.
  void runOn(const std::string& dictionary, const std::string& settings) {
    dir.write("dict.euc", dictionary);
    dir.write("config.dat", "dict.euc out.euc " + settings);
    const support::ToolRun result = support::runTool(dir.path());
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(dir.read("dict.euc") == dictionary) << "the dictionary was changed";
  }

  // Compares without printing megabytes on a failure.
  void expectOutput(const std::string& expected) {
    const std::string output = dir.read("out.euc").value_or("<missing>");
    EXPECT_EQ(output.size(), expected.size());
    EXPECT_TRUE(output == expected) << "the output differs";
  }
};

TEST_F(HugeInputTest, SingleLineOf50MB) {
  const std::string block = "to eat (vt) " + KAN + IS + "abc\rdef " + KANA + "\xFF\x8E ";
  std::string gloss;
  while (gloss.size() < (std::size_t{50} << 20)) gloss += block;
  gloss += "zzEND";
  const std::string big = KAN + " " + O + KANA + C + " " + gloss;
  // The pattern stands only at the very end of the big gloss: the whole line is searched.
  runOn("a b short gloss\n" + big + "\n", "2 100 zzEND");
  expectOutput(big + "\r\n");
  EXPECT_EQ(dir.read("report.euc"), reportText(2, 1));
}

TEST_F(HugeInputTest, FiveMillionBlankLines) {
  const std::vector<std::string> blanks{"", " ", "\t", IS, "\r", " " + IS + "\t\v\f"};
  std::string dictionary = "b 1\n";
  for (int i = 0; i < 5'000'000; ++i) {
    dictionary += blanks[static_cast<std::size_t>(i) % blanks.size()];
    dictionary += i == 2'500'000 ? "\na 2\n" : "\n";
  }
  dictionary += "c 3";  // and a last line without a line feed
  runOn(dictionary, "1 0");
  expectOutput("a 2\r\nb 1\r\nc 3\r\n");
  EXPECT_EQ(dir.read("report.euc"), reportText(3, 3));
}

TEST_F(HugeInputTest, MillionLinesWithTheSameKeyKeepTheirOrder) {
  // Every 1000th line has a smaller key and moves to the front; all others share one headword.
  std::string dictionary;
  std::vector<std::string> front;
  std::vector<std::string> rest;
  for (int i = 0; i < 1'000'000; ++i) {
    const bool small = i % 1000 == 999;
    std::string line = small ? "A" : KAN;
    line.append(" ").append(O).append(KANA).append(C).append(" gloss ");
    line += std::to_string(1'000'000 - i);
    dictionary.append(line).append("\n");
    (small ? front : rest).push_back(std::move(line));
  }
  runOn(dictionary, "0 0");
  front.insert(front.end(), rest.begin(), rest.end());
  expectOutput(outputOf(front));
  EXPECT_EQ(dir.read("report.euc"), reportText(1'000'000, 1'000'000));
}

TEST_F(HugeInputTest, LinesOfLeadBytes) {
  enum Place { NotCounted, First, Last };
  struct Case {
    const char* what;
    std::string line;
    Place place;  // where keyField 1 puts it among the lines "a 2" and "z 1"
  };
  const std::vector<Case> cases{
      {"100,000 lead bytes", std::string(100'000, '\xB4'), Last},
      {"one more, the last alone", std::string(100'001, '\xB4'), Last},
      {"ideographic spaces only", std::string(100'000, '\xA1'), NotCounted},
      // Space and then the end of the line: an empty reading, the smallest key.
      {"ideographic spaces and a lone lead byte", std::string(100'001, '\xA1'), First},
      {"a reading never closed", KAN + " " + O + std::string(100'000, '\xA4'), Last},
      {"lead bytes before a gloss", std::string(100'000, '\xFE') + " \xA4 gloss \xA4", Last},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    runOn("z 1\n" + c.line + "\na 2\n", "1 0");
    switch (c.place) {
      case NotCounted:
        expectOutput("a 2\r\nz 1\r\n");
        EXPECT_EQ(dir.read("report.euc"), reportText(2, 2));
        break;
      case First:
        expectOutput(c.line + "\r\na 2\r\nz 1\r\n");
        EXPECT_EQ(dir.read("report.euc"), reportText(3, 3));
        break;
      case Last:
        expectOutput("a 2\r\nz 1\r\n" + c.line + "\r\n");
        EXPECT_EQ(dir.read("report.euc"), reportText(3, 3));
        break;
    }
  }
}

// The output that a run keeping every line gives: the counted lines, stably sorted by key.
std::vector<std::string> sortedByKey(const std::string& dictionary, std::int32_t keyField) {
  std::vector<std::pair<std::string, std::string>> keyed;
  ByteString built;
  for (std::string& line : reference::countedLines(dictionary)) {
    std::string key(parseEntryLine(line, keyFieldOf(keyField), built).key);
    keyed.emplace_back(std::move(key), std::move(line));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> lines;
  lines.reserve(keyed.size());
  for (auto& [key, line] : keyed) lines.push_back(std::move(line));
  return lines;
}

TEST_F(HugeInputTest, PureRandomBytes) {
  std::mt19937 random(20261213);
  std::string bytes(std::size_t{16} << 20, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  // As they come, the first 0x1A ends the file within a few hundred bytes.
  runOn(bytes, "2 0");
  const std::vector<std::string> early = sortedByKey(bytes, 2);
  expectOutput(outputOf(early));
  EXPECT_EQ(dir.read("report.euc"), reportText(early.size(), early.size()));

  // Without 0x1A the whole 16 MB is read: about 65,000 lines of every byte value.
  std::replace(bytes.begin(), bytes.end(), '\x1A', '\x1B');
  for (const std::int32_t keyField : {0, 1, 2}) {
    SCOPED_TRACE(keyField);
    runOn(bytes, std::to_string(keyField) + " 0");
    const std::vector<std::string> all = sortedByKey(bytes, keyField);
    EXPECT_GT(all.size(), 60'000u);
    expectOutput(outputOf(all));
    EXPECT_EQ(dir.read("report.euc"), reportText(all.size(), all.size()));
  }
}

}  // namespace
}  // namespace dictsift
