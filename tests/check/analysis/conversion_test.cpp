#include "check/analysis/conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/euc_bytes.h"
#include "support/virtual_folder.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// What converting bytes gives: the copy, or nothing where a line stops it; and the tally.
struct Converted {
  std::optional<std::string> copy;
  ConversionTally tally;
};

Converted convert(const std::string& bytes, const Conversion& conversion, bool tried = false) {
  Source source{nullptr, bytes};
  Converted converted;
  std::string copy;
  const CopySink sink = [&](std::string_view piece) {
    copy.append(piece);
    return true;
  };
  EXPECT_EQ(convertFile(source, conversion, converted.tally, tried ? CopySink{} : sink), 0);
  if (converted.tally.whole() && !tried) converted.copy = copy;
  return converted;
}

// A conversion from UTF-8 stops at every line that is no UTF-8, and at a character that EUC-JP
// cannot hold, and tells the first of them; tried without being made, it tells the same.
TEST(Conversion, StopsAtEveryLineNoCopyHolds) {
  const std::string lines =
      "\xEF\xBB\xBF"
      "a\nok\n\xE3\x81\x82\n12\x80\x81xyz\n\xFF\n" +
      support::KANA + "\n\xE3\x81\x82 \xF0\x9F\x8D\xA3 /sushi/"s;
  for (const bool tried : {false, true}) {
    SCOPED_TRACE(tried ? "tried" : "made");
    const Converted made = convert(lines, {.from = SourceEncoding::Utf8, .dropMark = true}, tried);
    const ConversionTally& tally = made.tally;
    EXPECT_FALSE(made.copy.has_value());
    EXPECT_EQ(tally.lines, 7u);
    EXPECT_EQ(tally.stopLines, 4u);
    ASSERT_EQ(tally.firstStopLines.size(), 4u);
    EXPECT_EQ(tally.firstStopLines[0].number, 4u);
    EXPECT_EQ(tally.firstStopLines[0].bytes, "\x80\x81xy");
    EXPECT_FALSE(tally.firstStopLines[0].character);
    EXPECT_EQ(tally.firstStopLines[2].number, 6u);
    EXPECT_EQ(tally.firstStopLines[3].number, 7u);
    EXPECT_EQ(tally.firstStopLines[3].bytes, "\xF0\x9F\x8D\xA3");
    EXPECT_TRUE(tally.firstStopLines[3].character);
  }
}

// The copy holds each line converted: the mark left out, the reading put in brackets in the
// source's encoding, the text turned into EUC-JP, every line end kept; UTF-16 text is no
// UTF-16 where it ends inside a character.
TEST(Conversion, MakesTheCopyLineByLine) {
  const std::string published =
      "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B [\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B] /eat/\r\n"
      "x\n"
      "last";
  const std::string copy =
      "\xBF\xA9\xA4\xD9\xA4\xEB \xA1\xDA\xA4\xBF\xA4\xD9\xA4\xEB\xA1\xDB /eat/\r\nx\nlast";
  EXPECT_EQ(convert("\xEF\xBB\xBF" + published,
                    {.from = SourceEncoding::Utf8, .brackets = true, .dropMark = true})
                .copy,
            copy);
  EXPECT_EQ(convert("\xFF\xFEx\0\n\0"s, {.from = SourceEncoding::Utf16}).copy, "x\n");
  const Converted odd = convert("\xFF\xFEx\0\n\0y"s, {.from = SourceEncoding::Utf16});
  ASSERT_EQ(odd.tally.stopLines, 1u);
  EXPECT_EQ(odd.tally.firstStopLines.front().number, 0u) << "the text as a whole is no UTF-16";
}

// A file is known as the one a copy was converted from by what it holds, whatever its name: the
// dictionary behind a mark, published, in UTF-8 or UTF-16; never the same bytes as they are, and
// never a file that converts into something else.
TEST(Conversion, TellsTheFileACopyWasMadeFrom) {
  const std::string dictionary =
      "\xBF\xA9\xA4\xD9\xA4\xEB \xA1\xDA\xA4\xBF\xA4\xD9\xA4\xEB\xA1\xDB /eat/\n";
  support::VirtualFolder folder;
  folder.file("dict.euc", dictionary)
      .file("marked", "\xEF\xBB\xBF" + dictionary)
      .file("published", "\xBF\xA9\xA4\xD9\xA4\xEB [\xA4\xBF\xA4\xD9\xA4\xEB] /eat/\n")
      .file("utf8",
            "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B \xE3\x80\x90\xE3\x81\x9F\xE3\x81\xB9"
            "\xE3\x82\x8B\xE3\x80\x91 /eat/\n")
      .file("same", dictionary)
      .file("other",
            "\xEF\xBB\xBF"
            "another /line/\n")
      .file("empty", "");
  for (const std::string source : {"marked", "published", "utf8"}) {
    EXPECT_TRUE(isConvertedFrom(folder, "dict.euc", source)) << source;
  }
  for (const std::string source : {"same", "other", "empty", "missing", "dict.euc"}) {
    EXPECT_FALSE(isConvertedFrom(folder, "dict.euc", source)) << source;
  }
}

}  // namespace
}  // namespace dictsift
