#include "check/command/cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dictsift {
namespace {

// Each line as its card: the columns, the gloss's slashes, what a column cannot hold, and the
// lines that make no card.
TEST(Cards, ALineMakesThreeColumnsOfUtf8) {
  struct Case {
    std::string line;  // EUC-JP
    std::string card;  // UTF-8
  };
  const std::vector<Case> cases{
      {"\xBF\xA9\xA4\xD9\xA4\xEB \xA1\xDA\xA4\xBF\xA4\xD9\xA4\xEB\xA1\xDB /(v1,vt) to eat/",
       "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B\t\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B\t(v1,vt) to "
       "eat\n"},
      {"\xA4\xA2\xA4\xE4\xA4\xB9 /(v5s,vt) to cuddle/to pet/",
       "\xE3\x81\x82\xE3\x82\x84\xE3\x81\x99\t\t(v5s,vt) to cuddle; to pet\n"},
      {"x /a\tb/c\rd/\r", "x\t\ta b; c d\n"},
      {"x /bad \xFF byte, no such character \xA9\xA1/",
       "x\t\tbad \xEF\xBF\xBD byte, no such character \xEF\xBF\xBD\n"},
      {"x /cut \xA4/", "x\t\tcut \xEF\xBF\xBD\n"},
      // A control byte that would drive the terminal (a title, a cleared screen, a bell) or end a
      // card short is never written raw.
      {"x /\x1B]0;title\x07/\x1B[2J/\x7F\x01/",
       "x\t\t\xEF\xBF\xBD]0;title\xEF\xBF\xBD; \xEF\xBF\xBD[2J; \xEF\xBF\xBD\xEF\xBF\xBD\n"},
      {"\x1B[31m \xA1\xDA\x1B\xA1\xDB /x/", "\xEF\xBF\xBD[31m\t\xEF\xBF\xBD\tx\n"},
      {"#a comment /x/", ""},
      {"", ""},
      {" \xA1\xA1 ", ""},
  };
  CardMaker maker;
  for (const Case& c : cases) {
    std::string card;
    appendCard(c.line, maker, card);
    EXPECT_EQ(card, c.card) << c.line;
  }
}

}  // namespace
}  // namespace dictsift
