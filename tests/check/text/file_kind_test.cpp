/*
 * Holds file recognition and gzip unpacking to fixed expectations. A table pairs opening bytes
 * with the kind fileKindOf must give, Text being the answer where no signature is complete. The
 * gzip test packs a text in memory, unpacks it through a callback that takes each block, and
 * compares both the bytes and the reported fault.
 */
#include "check/text/file_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "check/text/gzip.h"
#include "support/gzip_bytes.h"

namespace dictsift {
namespace {

using namespace std::string_view_literals;

TEST(FileKind, TellsEachKindByItsFirstBytes) {
  struct Case {
    std::string_view head;
    FileKind kind;
  };
  for (const Case& c : {
           // The sv suffix keeps NUL bytes: this head has four bytes, not three.
           Case{"\x1F\x8B\x08\0"sv, FileKind::Gzip},
           Case{"PK\x03\x04\x14\0"sv, FileKind::Zip},
           Case{"PK\x05\x06"sv, FileKind::Zip},
           Case{"%PDF-1.7\n"sv, FileKind::Pdf},
           Case{"\x89PNG\r\n\x1A\n"sv, FileKind::Png},
           Case{"\xFF\xD8\xFF\xE0"sv, FileKind::Jpeg},
           Case{"<!DOCTYPE html>"sv, FileKind::Html},
           Case{"\xEF\xBB\xBF \r\n<HTML lang=ja>"sv, FileKind::Html},
           Case{"<head><title>"sv, FileKind::Html},
           // Text, however it begins: a dictionary's own first lines.
           Case{""sv, FileKind::Text},
           Case{"\x1F"sv, FileKind::Text},
           Case{"\x89PNG"sv, FileKind::Text},
           Case{"\xA1\xA1\xA1\xA1 /EDICT/\n"sv, FileKind::Text},
           Case{"PK /a word/\n"sv, FileKind::Text},
           Case{"\xFF\xFE<\0h\0"sv, FileKind::Text},
       }) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.head)));
    EXPECT_EQ(fileKindOf(c.head), c.kind);
  }
}

// What is unpacked, block by block, and why data is not unpacked whole.
TEST(Gzip, UnpacksOneWholeMemberAlone) {
  if (!unpacksGzip()) GTEST_SKIP() << "this build unpacks nothing";
  std::string text;
  // Numbered lines differ, so a lost, repeated or swapped block changes the result; at least three
  // blocks are needed to carry this much.
  for (int i = 0; text.size() < 3 * kBlockBytes; ++i) text += "line " + std::to_string(i) + "\n";
  const std::string packed = support::gzipped(text);
  const auto unpacked = [](std::string_view data, std::string& out) {
    Source source{nullptr, data};
    return unpackGzip(source, [&](std::string_view bytes) {
      EXPECT_LE(bytes.size(), kBlockBytes);
      out.append(bytes);
      // True asks for the next block.
      return true;
    });
  };
  std::string out;
  EXPECT_EQ(unpacked(packed, out).fault, UnpackFault::None);
  EXPECT_EQ(out, text);
  // In turn: the last trailer byte missing, a second member, one stray byte after the end, and no
  // gzip header.
  for (const std::string& broken :
       {packed.substr(0, packed.size() - 1), packed + packed, packed + std::string(1, '\0'),
        std::string(packed.size(), 'x')}) {
    std::string part;
    EXPECT_EQ(unpacked(broken, part).fault, UnpackFault::Unreadable);
  }
  // No more than the largest size is unpacked.
  Source large{nullptr, packed};
  // One byte under the unpacked size is already too large.
  EXPECT_EQ(unpackGzip(
                large, [](std::string_view) { return true; }, text.size() - 1)
                .fault,
            UnpackFault::TooLarge);
  // The limit is inclusive: a text of exactly that size passes.
  Source exact{nullptr, packed};
  EXPECT_EQ(unpackGzip(
                exact, [](std::string_view) { return true; }, text.size())
                .fault,
            UnpackFault::None);
  // The taker stops it: no fault.
  Source source{nullptr, packed};
  // None therefore does not prove that everything was unpacked.
  EXPECT_EQ(unpackGzip(source, [](std::string_view) { return false; }).fault, UnpackFault::None);
}

}  // namespace
}  // namespace dictsift
