/*
 * Checks how raw bytes are made readable and how the key and rule numbers of the settings are put
 * into words. The terminal test changes the locale of the whole process, so it must put it back
 * before it ends.
 */
#include "check/messages.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "io/text_code.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

TEST(Messages, MakesEveryByteVisible) {
  EXPECT_EQ(visibleBytes("edict.euc", '"'), "\"edict.euc\"");
  // The s suffix keeps the 0x00 inside the string from ending it, and the literal is split because
  // 'a' would otherwise continue the hex escape.
  EXPECT_EQ(visibleBytes("\xEF\xBB\xBF"
                         "a\t\r\n\\\"'\0\x7F"s,
                         '"'),
            "\"\\xEF\\xBB\\xBFa\\t\\r\\n\\\\\\\"'\\x00\\x7F\"");
  EXPECT_EQ(visibleBytes("it's", '\''), "'it\\'s'");
  EXPECT_EQ(visibleBytes("a b", '\0'), "a b");
  EXPECT_EQ(hexBytes("\xEF\xBB\xBF"
                     "a"),
            "ef bb bf 61");
  EXPECT_EQ(hexBytes(""), "");
}

// In a UTF-8 terminal the EUC-JP characters are shown as themselves, and every byte that is no
// such character, or is the point (a byte order mark), as its escape.
TEST(Messages, ShowsEucJpTextInAUtf8Terminal) {
  // Copied, because the next setlocale call may overwrite the string returned.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C.UTF-8");
  const bool utf8 = terminalIsUtf8();
  if (utf8) {
    // The final A4 is a lead byte with nothing after it, so it stays an escape.
    EXPECT_EQ(readableBytes("\xBF\xE5 x\xFF\xA4\xA2\xA4", '\''),
              "'\xE6\xB0\xB4 x\\xFF\xE3\x81\x82\\xA4'");
    EXPECT_EQ(readableBytes("\xEF\xBB\xBF\xA4\xA2", '\0'), "\\xEF\\xBB\\xBF\xE3\x81\x82");
    EXPECT_EQ(visibleBytes("\xA4\xA2", '\0'), "\\xA4\\xA2");
  }
  // Runs before the skip, which returns from the test.
  std::setlocale(LC_CTYPE, before.c_str());
  if (!utf8) GTEST_SKIP() << "no UTF-8 locale here";
}

TEST(Messages, SaysWhatTheSettingsMean) {
  EXPECT_EQ(keyMeaning(0), "key 0: headword");
  EXPECT_EQ(keyMeaning(1), "key 1: reading");
  EXPECT_EQ(keyMeaning(2), "key 2: gloss");
  EXPECT_TRUE(keyMeaning(-1).starts_with("key -1: no field"));
  EXPECT_EQ(ruleMeaning(1, ""), "rule 1: verbs");
  EXPECT_EQ(ruleMeaning(2, ""), "rule 2: i-adjectives");
  EXPECT_EQ(ruleMeaning(100, "water"), "rule 100: glosses holding 'water'");
  EXPECT_EQ(ruleMeaning(100, "\xBF\xE5"), "rule 100: glosses holding '\\xBF\\xE5'");
  EXPECT_EQ(ruleMeaning(0, "ignored"), "rule 0: everything");
  EXPECT_EQ(ruleMeaning(-7, ""), "rule -7: everything");
}

}  // namespace
}  // namespace dictsift
