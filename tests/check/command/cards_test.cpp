#include "check/command/cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dictsift {
namespace {

// A line written here in UTF-8, as the dictionary holds it in EUC-JP.
std::string euc(std::string_view utf8) {
  return convertText(utf8, TextCode::Utf8, TextCode::EucJp).value();
}

// Each line as its card: the columns, the gloss's slashes, what a column cannot hold, and the
// lines that make no card.
TEST(Cards, ALineMakesFourColumnsOfUtf8) {
  struct Case {
    std::string line;  // EUC-JP
    std::string card;  // UTF-8
  };
  const std::vector<Case> cases{
      {euc("食べる 【たべる】 /(v1,vt) to eat/"), "食べる\tたべる\t(v1,vt) to eat\tv1 vt\n"},
      {euc("あやす /(v5s,vt) to cuddle/to pet/"), "あやす\t\t(v5s,vt) to cuddle; to pet\tv5s vt\n"},
      // (P), as the last field of the gloss, marks the word common, and is no part of the
      // meaning; "(P)" inside a field is the gloss's own text.
      {euc("行く 【いく】 /(v5k-s,vi) to go/(P)/"),
       "行く\tいく\t(v5k-s,vi) to go\tv5k-s vi common\n"},
      {euc("燐 【りん】 /(n) phosphorus (P)/"), "燐\tりん\t(n) phosphorus (P)\t\n"},
      // A word usually written in kana is studied by its reading.
      {euc("くっ付く 【くっつく】 /(v5k,vi) (uk) to stick/(P)/"),
       "くっつく\tくっ付く\t(v5k,vi) (uk) to stick\tv5k vi uk common\n"},
      {euc("くっつく /(v5k,vi) (uk) to stick/"), "くっつく\t\t(v5k,vi) (uk) to stick\tv5k vi uk\n"},
      // Sense numbers and notes are no tags; each code is tagged once, in the order it first
      // stands; codes the check does not know (n, exp) are none.
      {euc("締める 【しめる】 /(v1,vt) (1) to tie/(v1,vt) (2) (hum) to total (See 締め)/(n) (3) "
           "x/"),
       "締める\tしめる\t(v1,vt) (1) to tie; (v1,vt) (2) (hum) to total (See 締め); (n) (3) x\tv1 "
       "vt "
       "hum\n"},
      {euc("一先ず 【ひとまず】 /(exp,adv) (1) (uk) for now/(2) (see x) (col)/"),
       "ひとまず\t一先ず\t(exp,adv) (1) (uk) for now; (2) (see x) (col)\tuk col\n"},
      // Several headwords and readings, their markers dropped: the word first, then the forms of
      // the other kind, then the rest of its own; the sequence number is no part of the meaning.
      {euc("明後日(P);明後(iK) 【あさって(P);みょうごにち(明後日)】 /(n-adv) day after tomorrow/"
           "(P)/EntL1000120X/"),
       "明後日\tあさって; みょうごにち; 明後\t(n-adv) day after tomorrow\tcommon\n"},
      {euc("擦る;摩る 【する;こする(擦る;摩る)(ok)】 /(v5r,vt) (uk) to rub/EntL1234/"),
       "する\t擦る; 摩る; こする\t(v5r,vt) (uk) to rub\tv5r vt uk\n"},
      {euc("今日は 【こんにちは(P)】 /(int) good day/EntL1289400/"),
       "今日は\tこんにちは\t(int) good day\tcommon\n"},
      {euc("ＡＢ;ＡＢ 【えーびー】 /x/EntLx/EntL/"), "ＡＢ\tえーびー\tx; EntLx; EntL\t\n"},
      // A gloss as text: a '<' or '&' stays as it is (the deck says it is not HTML).
      {euc("大なり 【だいなり】 /a < b & c/"), "大なり\tだいなり\ta < b & c\t\n"},
      // A column the importer would take for a quoted one, or a line for a comment, is quoted.
      {euc("言う 【いう】 /\"hi\" he said/"), "言う\tいう\t\"\"\"hi\"\" he said\"\t\n"},
      {"#x /a/", ""},
      {"x /a\tb/c\rd/\r", "x\t\ta b; c d\t\n"},
      {"x /bad \xFF byte, no such character \xA9\xA1/",
       "x\t\tbad \xEF\xBF\xBD byte, no such character \xEF\xBF\xBD\t\n"},
      {"x /cut \xA4/", "x\t\tcut \xEF\xBF\xBD\t\n"},
      // A control byte that would drive the terminal (a title, a cleared screen, a bell) or end a
      // card short is never written raw.
      {"x /\x1B]0;title\x07/\x1B[2J/\x7F\x01/",
       "x\t\t\xEF\xBF\xBD]0;title\xEF\xBF\xBD; \xEF\xBF\xBD[2J; \xEF\xBF\xBD\xEF\xBF\xBD\t\n"},
      {"\x1B[31m \xA1\xDA\x1B\xA1\xDB /x/", "\xEF\xBF\xBD[31m\t\xEF\xBF\xBD\tx\t\n"},
      {"#a comment /x/", ""},
      {"", ""},
      {" \xA1\xA1 ", ""},
  };
  CardMaker maker;
  CardMaker common{.commonOnly = true};
  for (const Case& c : cases) {
    std::string card;
    appendCard(c.line, maker, card);
    EXPECT_EQ(card, c.card) << c.line;
    // Only the cards tagged common are made where only common words are asked for.
    std::string commonCard;
    appendCard(c.line, common, commonCard);
    EXPECT_EQ(commonCard, c.card.ends_with("common\n") ? c.card : "") << c.line;
    EXPECT_EQ(isCommonLine(c.line, maker.built), c.card.ends_with("common\n")) << c.line;
  }
}

// The headers that Anki reads at the top of a file, each "#key:value" on a line of its own
// (Anki's manual, "Importing > Text Files > File Headers"): the separator by its name, the
// fields as text, the column of the tags, and the four columns named, separated by the
// separator.
TEST(Cards, TheDeckBeginsWithTheHeadersAnkiReads) {
  EXPECT_EQ(deckHeaders(),
            "#separator:tab\n"
            "#html:false\n"
            "#tags column:4\n"
            "#columns:Front\tOther forms\tBack\tTags\n");
}

}  // namespace
}  // namespace dictsift
