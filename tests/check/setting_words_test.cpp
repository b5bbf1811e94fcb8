/*
 * Pins, word for word, how key numbers and select modes are described, including numbers that name
 * no field or rule of their own.
 */
#include "check/setting_words.h"

#include <gtest/gtest.h>

namespace dictsift {
namespace {

TEST(SettingWords, SaysWhatTheSettingsMean) {
  const Display display{false};
  EXPECT_EQ(keyMeaning(0), "key 0: headword");
  EXPECT_EQ(keyMeaning(1), "key 1: reading");
  EXPECT_EQ(keyMeaning(2), "key 2: gloss");
  EXPECT_TRUE(keyMeaning(-1).starts_with("key -1: no field"));
  EXPECT_EQ(keyInWords(1), "key 1 (reading)");
  EXPECT_EQ(ruleMeaning(1, "", display), "rule 1: verbs");
  EXPECT_EQ(ruleMeaning(2, "", display), "rule 2: i-adjectives");
  EXPECT_EQ(ruleMeaning(100, "water", display), "rule 100: glosses holding 'water'");
  // The display takes no UTF-8, so the two EUC-JP bytes are written as escapes instead of as a
  // character.
  EXPECT_EQ(ruleMeaning(100, "\xBF\xE5", display), "rule 100: glosses holding '\\xBF\\xE5'");
  // A pattern handed in with rule 0 leaves no trace in the text.
  EXPECT_EQ(ruleMeaning(0, "ignored", display), "rule 0: everything");
  EXPECT_EQ(ruleMeaning(-7, "", display), "rule -7: everything");
  EXPECT_EQ(ruleInWords(1, "", display), "rule 1 (verbs)");
  EXPECT_EQ(numbersAdvice(),
            "The key field is 0 headword, 1 reading or 2 gloss; the select mode is 1 verbs, "
            "2 i-adjectives, 100 glosses holding a pattern, anything else everything.");
}

}  // namespace
}  // namespace dictsift
