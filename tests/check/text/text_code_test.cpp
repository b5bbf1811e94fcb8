#include "check/text/text_code.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GLIBC__)
#include "support/iconv_text.h"
#endif

namespace dictsift {
namespace {

using namespace std::string_literals;

// The tables are held to what they stand in for: glibc's own conversion, on this machine.

#if defined(__GLIBC__)
const char* iconvName(TextCode code) {
  return code == TextCode::EucJp ? "EUC-JP" : code == TextCode::Utf16 ? "UTF-16" : "UTF-8";
}

// glibc's conversion of text.
std::optional<std::string> byGlibc(std::string_view text, TextCode from, TextCode to) {
  return support::iconvText(text, iconvName(from), iconvName(to));
}
#endif

std::optional<std::string> byTable(std::string_view text, TextCode from, TextCode to) {
  std::string out = "kept";  // what was there before stays, whatever the conversion does
  if (!appendConverted(text, from, to, out)) {
    EXPECT_EQ(out, "kept");
    return std::nullopt;
  }
  EXPECT_EQ(out.substr(0, 4), "kept");
  return out.substr(4);
}

// How many texts convert otherwise by the tables than by glibc; the first few are told.
struct Differences {
  int count = 0;
  std::string told;

  void compare(std::string_view text, TextCode from, TextCode to) {
#if defined(__GLIBC__)
    const std::optional<std::string> want = byGlibc(text, from, to);
    const std::optional<std::string> got = byTable(text, from, to);
    if (got == want) return;
    if (++count > 8) return;
    told += "from " + std::to_string(static_cast<int>(from)) + " to " +
            std::to_string(static_cast<int>(to)) + ":";
    for (const char byte : text) told += " " + std::to_string(static_cast<unsigned char>(byte));
    const auto bytes = [](const std::optional<std::string>& out) {
      std::string shown = out ? "" : " fails";
      for (const char byte : out.value_or(""))
        shown += " " + std::to_string(static_cast<unsigned char>(byte));
      return shown;
    };
    told += "\n  glibc" + bytes(want) + "\n  table" + bytes(got) + "\n";
#else
    (void)text, (void)from, (void)to;
#endif
  }
};

std::string utf8Of(char32_t codePoint) {
  std::string text;
  if (codePoint < 0x80) return text += static_cast<char>(codePoint);
  if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
  } else {
    if (codePoint < 0x10000) {
      text += static_cast<char>(0xE0 | (codePoint >> 12));
    } else {
      text += static_cast<char>(0xF0 | (codePoint >> 18));
      text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    }
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  }
  return text += static_cast<char>(0x80 | (codePoint & 0x3F));
}

class TableTextCode : public testing::Test {
 protected:
  void SetUp() override {
#ifndef __GLIBC__
    GTEST_SKIP() << "the tables are glibc's, which this C library is not";
#endif
  }
  Differences differences;
};

TEST_F(TableTextCode, ReadsEveryEucJpCharacterAsGlibcDoes) {
  for (unsigned first = 0; first < 0x100; ++first) {
    const std::string lead(1, static_cast<char>(first));
    differences.compare(lead, TextCode::EucJp, TextCode::Utf8);
    for (unsigned second = 0; second < 0x100 && first >= 0x80; ++second) {
      const std::string two = lead + static_cast<char>(second);
      differences.compare(two, TextCode::EucJp, TextCode::Utf8);
      for (unsigned third = 0; third < 0x100 && first == 0x8F; ++third) {
        differences.compare(two + static_cast<char>(third), TextCode::EucJp, TextCode::Utf8);
      }
    }
  }
  EXPECT_EQ(differences.count, 0) << differences.told;
}

TEST_F(TableTextCode, WritesEveryCodePointAsGlibcDoes) {
  for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    const std::string utf8 = utf8Of(codePoint);
    differences.compare(utf8, TextCode::Utf8, TextCode::EucJp);
    if (codePoint % 7 == 0) differences.compare(utf8, TextCode::Utf8, TextCode::Utf16);
  }
  EXPECT_EQ(differences.count, 0) << differences.told;
}

TEST_F(TableTextCode, ConvertsTextsAsGlibcDoes) {
  const std::vector<std::string> texts = {
      "",
      "plain /ASCII/\r\n",
      "\xB0\xA1\xA4\xA2 \x8E\xB1 \x8F\xB0\xA1\n",  // each code set
      "\xB0",
      "\x8F\xB0",
      "\x8E",
      "\xA1\xA1\xA1",  // cut off at the end
      "\xC0\x80",
      "\xE0\x80\x80",
      "\xED\xA0\x80",
      "\xF4\x90\x80\x80",
      "\xF8\x88\x80\x80\x80",
      "\xEF\xBB\xBF\xE6\xB0\xB4",
      "\xC2\xA5\xE2\x80\xBE",
      "\xF3\xA0\x80\x81 tag",
      "\xF0\x9F\x98\x80",
      // UTF-16 in each byte order, cut off, and with surrogates alone or paired
      "\xFF\xFE\x61\0\x62\0"s,
      "\xFE\xFF\0a\0b"s,
      "\xFF\xFE\x61"s,
      "\xFF\xFE\x00\xD8\x00\xDC"s,
      "\xFF\xFE\x00\xDC"s,
      "\xFF\xFE\x00\xD8\x61\0"s,
      "\xFF\xFE\xFF\xDF"s,          // a low surrogate alone, at the end of their range
      "\xFF\xFE\xFF\xDB\xFF\xDF"s,  // the last pair
      "\xFE\xFF\xD7\xFF\xE0\x00"s,  // the code points on either side of the surrogates
      // each side of every length of UTF-8: U+007F, U+0080, U+07FF, U+0800, U+FFFF
      "\xFE\xFF\x00\x7F\x00\x80\x07\xFF\x08\x00\xFF\xFF"s,
      "\x61\0\x62\0"s,  // no mark: the machine's order
      "\xFE\xFF\xFE\xFF",
      "\x1A\x1B\x7F\x80\x8D\x9F",
  };
  const TextCode codes[] = {TextCode::EucJp, TextCode::Utf8, TextCode::Utf16};
  std::mt19937 random(2027);
  std::vector<std::string> all = texts;
  for (int i = 0; i < 3000; ++i) {
    std::string text(random() % 12, '\0');
    for (char& byte : text)
      byte = static_cast<char>(random() % 2 ? 0xA1 + random() % 94 : random());
    all.push_back(text);
    all.push_back((i % 2 ? "\xFF\xFE" : "\xFE\xFF") + text);
  }
  for (const std::string& text : all) {
    for (const TextCode from : codes) {
      for (const TextCode to : codes) {
        if (to != from) differences.compare(text, from, to);
      }
    }
  }
  EXPECT_EQ(differences.count, 0) << differences.told;
}

}  // namespace
}  // namespace dictsift
