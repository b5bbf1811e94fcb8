// dictsift-check --show and --cards, and what no answer of the check may be written into.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/check_e2e.h"
#include "support/files.h"
#include "support/raw_control.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace dictsift::e2e {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// --show gives the output as text for the terminal and nothing else: each line without its CR,
// characters cut by no block, a control byte escaped; and says on stderr why it cannot.
TEST(CheckTest, ShowGivesTheOutputAsText) {
  support::TempDir folder;
  folder.write("config.dat", "dictionary.euc verbs.euc 0 1");
  const auto show = [&](const std::vector<std::string>& environment = {"LC_ALL=C.UTF-8"}) {
    return support::runCheck(folder.path(), {"--show"}, {}, environment);
  };
  support::ToolRun run = show();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "dictsift-check: verbs.euc: No such file or directory; run dictsift first.\n");

  std::string kanaAndAscii;  // longer than a block, ASCII among the characters
  std::string kanaAlone;     // longer than a block, with no ASCII byte to cut after
  for (int i = 0; i < 30000; ++i)
    kanaAndAscii +=
        "\xa4\xa2"
        "a";
  for (int i = 0; i < 40000; ++i) kanaAlone += "\xa4\xa4";
  folder.write("verbs.euc", "\xbf\xa9\xa4\xd9\xa4\xeb /(v1) to eat/\r\nesc \x1b[2K\r\n" +
                                kanaAndAscii + "\r\n" + kanaAlone + "\nlast\r");
  std::string expected = "食べる /(v1) to eat/\nesc \\x1B[2K\n";
  for (int i = 0; i < 30000; ++i) expected += "あa";
  expected += "\n";
  for (int i = 0; i < 40000; ++i) expected += "い";
  expected += "\nlast\n";
  run = show();
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(run.out == expected) << run.out.substr(0, 200);
  EXPECT_EQ(run.err, "");
  // A line of 4 MiB with no ASCII byte is shown whole, in pieces cut between its characters (a
  // cut that waited for an ASCII byte read the line again at every block).
  const std::string longKana(std::size_t{4} << 20, '\xA4');
  folder.write("verbs.euc", longKana + "\r\n");
  std::string longShown;
  for (std::size_t i = 0; i < longKana.size() / 2; ++i) longShown += "\xE3\x81\x84";
  const support::ToolRun longRun = show();
  EXPECT_TRUE(longRun.out == longShown + "\n") << longRun.out.size() << " bytes";
  folder.write("verbs.euc", "\xbf\xa9\xa4\xd9\xa4\xeb /(v1) to eat/\r\nesc \x1b[2K\r\n" +
                                kanaAndAscii + "\r\n" + kanaAlone + "\nlast\r");
  // A piece that would begin with the bytes EF BB BF, a kanji and the first byte of the next, is
  // not shown as a byte order mark: the cut falls a character earlier.
  std::string marked;
  for (int i = 0; i < 32767; ++i) marked += "\xA4\xA2";
  marked += "\xEF\xBB\xBF\xA1";
  for (int i = 0; i < 100; ++i) marked += "\xA4\xA2";
  folder.write("verbs.euc", marked + "\r\n");
  const support::ToolRun markedRun = show();
  EXPECT_TRUE(markedRun.out == iconvText(marked, "EUC-JP", "UTF-8").value_or("") + "\n")
      << markedRun.out.size() << " bytes";
  folder.write("verbs.euc", "\xbf\xa9\xa4\xd9\xa4\xeb /(v1) to eat/\r\nesc \x1b[2K\r\n" +
                                kanaAndAscii + "\r\n" + kanaAlone + "\nlast\r");
  // In a terminal that does not take UTF-8, the bytes beyond ASCII are shown by their values.
  EXPECT_TRUE(show({"LC_ALL=C"}).out.starts_with("\\xBF\\xA9\\xA4\\xD9\\xA4\\xEB /(v1) to eat/\n"));

  folder.write("config.dat", "dictionary.euc - 0 1");
  run = show();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "dictsift-check: the output is \"-\", which names no file to show.\n");
  folder.write("config.dat", "dictionary.euc /dev/null 0 1");
  run = show();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "dictsift-check: /dev/null is a named pipe or a device, which --show does not read.\n");
  folder.write("config.dat", "dictionary.euc");
  run = show();
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_TRUE(run.err.starts_with("dictsift-check: config.dat does not name an output")) << run.err;
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "verbs.euc"}));
}

// No answer of the check goes into a file that it reads, which would grow as it is read: the
// check ends with status 1 before it writes a byte, names the file, and changes nothing. --show
// reads no further than the output's size as it was opened, so that a pipe back into it ends.
TEST(CheckTest, NoAnswerGoesIntoAFileItReads) {
  struct Into {
    const char* options;
    const char* redirection;
    const char* file;                                           // as the message names it
    std::string settings = "dictionary.euc verbs.euc 0 verbs";  // a mistake for --fix to mend
  };
  const std::vector<Into> cases{
      {"--show", ">> verbs.euc", "verbs.euc"},
      {"--show --cards", ">> verbs.euc", "verbs.euc"},
      {"--show", "1<> verbs.euc", "verbs.euc"},
      {"--show", ">> link.euc", "verbs.euc"},
      {"--missed", ">> dictionary.euc", "dictionary.euc"},
      {"--missed --cards", "2>> dictionary.euc", "dictionary.euc"},
      {"", ">> config.dat", "config.dat"},
      {"--why eat", ">> dictionary.euc", "dictionary.euc"},
      {"--fix", ">> dictionary.euc", "dictionary.euc"},
      // The dictionary is named only once --fix has mended config.dat: nothing more is written.
      {"--fix", ">> dictionary.euc", "dictionary.euc",
       "\xEF\xBB\xBF"
       "dictionary.euc verbs.euc 0 1"},
  };
  for (const Into& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.redirection + " " + c.settings);
    support::TempDir folder;
    folder.write("dictionary.euc",
                 support::readFile(DICTSIFT_EXAMPLES_DIR "/dictionary.euc").value());
    folder.write("config.dat", c.settings);
    folder.write("verbs.euc", "\xBF\xA9\xA4\xD9\xA4\xEB /(v1,vt) to eat/\r\n");
    fs::create_symlink("verbs.euc", folder / "link.euc");
    Snapshot before = snapshot(folder.path());
    const std::string command = "'" + support::checkPath() + "' " + c.options + " " + c.redirection;
    const support::ToolRun run = support::runProgram("/bin/sh", {"-c", command}, folder.path());
    EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
    const std::string said = run.out + run.err;
    EXPECT_NE(said.find(" goes into "s + c.file + ", a file that it reads: nothing was written."),
              std::string::npos)
        << said;
    Snapshot after = snapshot(folder.path());
    if (c.settings.starts_with('\xEF')) {
      // The round that mended config.dat stands, whole; the dictionary is left as it was.
      EXPECT_EQ(folder.read("config.dat"), "dictionary.euc verbs.euc 0 1");
      after.erase("config.dat");
      after.erase("config-old.dat");
      before.erase("config.dat");
    }
    EXPECT_EQ(after, before);
  }
  // Through a pipe, the list is shown once: what goes back into it is not read.
  support::TempDir folder;
  folder.write("config.dat", "dictionary.euc verbs.euc 0 1");
  folder.write("verbs.euc", "a /(v1) to b/\r\n");
  const std::string loop = "'" + support::checkPath() + "' --show | tee -a verbs.euc";
  const support::ToolRun run = support::runProgram("/bin/sh", {"-c", loop}, folder.path());
  EXPECT_EQ(run.out, "a /(v1) to b/\n");
  EXPECT_EQ(folder.read("verbs.euc"), "a /(v1) to b/\r\na /(v1) to b/\n");
}

// The list and the lines the rule misses as one deck of flash cards: --show --cards gives each
// line of the output, --missed --cards each tagged line that the rule does not keep, in the same
// four columns of UTF-8 with LF line ends behind the headers, and --show --missed --cards both
// behind the headers once; a line far longer than a block makes one card.
TEST(CheckTest, CardsMakeOneDeckOfTheListAndWhatItMisses) {
  const std::string headers =
      "#separator:tab\n#html:false\n#tags column:4\n#columns:Front\tOther forms\tBack\tTags\n";
  support::TempDir folder;
  std::string kana;
  for (int i = 0; i < 50000; ++i) kana += "\xA4\xA2";
  folder.write("dict.euc", dictionaryOf(entries(), false) + kana +
                               " \xA1\xDA\xA4\xA2\xA1\xDB /(v5u) a long one/\n");
  folder.write("config.dat", "dict.euc verbs.euc 1 1");
  const support::ToolRun early =
      support::runCheck(folder.path(), {"--show", "--missed", "--cards"});
  // No list yet: nothing of the deck, not even its headers.
  EXPECT_EQ(early.exitStatus, 1);
  EXPECT_EQ(early.out, "");
  EXPECT_EQ(early.err,
            "dictsift-check: verbs.euc: No such file or directory; run dictsift first.\n");
  ASSERT_EQ(support::runTool(folder.path()).exitStatus, 0);
  const support::ToolRun show = support::runCheck(folder.path(), {"--show", "--cards"});
  EXPECT_EQ(show.exitStatus, 0) << show.err;
  std::string longCard;
  for (int i = 0; i < 50000; ++i) longCard += "\xE3\x81\x82";
  const std::string listCards =
      "食べる\tたべる\t(v1,vt) to eat\tv1 vt\n"
      "見る\tみる\t(v1,vt) to see\tv1 vt\n";
  EXPECT_EQ(show.out, headers + listCards);
  const support::ToolRun missed = support::runCheck(folder.path(), {"--missed", "--cards"});
  EXPECT_EQ(missed.exitStatus, 0) << missed.err;
  // The long line is missed too: its headword, all あ, ends in none of the verb endings.
  const std::string missedCards =
      "あやす\t\t(v5s,vt) to cuddle\tv5s vt\n" + longCard + "\tあ\t(v5u) a long one\tv5u\n";
  EXPECT_TRUE(missed.out == headers + missedCards)
      << missed.out.size() << " bytes: " << missed.out.substr(0, 100);
  const std::string wholeDeck = headers + listCards + missedCards;
  for (const std::vector<std::string>& deck :
       {std::vector<std::string>{"--show", "--missed", "--cards"},
        std::vector<std::string>{"--cards", "--missed", "--show"}}) {
    const support::ToolRun both = support::runCheck(folder.path(), deck);
    EXPECT_EQ(both.exitStatus, 0) << both.err;
    EXPECT_TRUE(both.out == wholeDeck) << both.out.substr(0, 400);
    EXPECT_EQ(both.err, "");
  }
  EXPECT_EQ(support::runCheck(folder.path(), {"--cards"}).exitStatus, 64);
  // Cards fewer than a block fill are given whole too.
  support::TempDir small;
  small.write("dict.euc", dictionaryOf(entries(), false));
  small.write("config.dat", "dict.euc verbs.euc 1 1");
  EXPECT_EQ(support::runCheck(small.path(), {"--missed", "--cards"}).out,
            headers + "あやす\t\t(v5s,vt) to cuddle\tv5s vt\n");

  // Where the check names a mistake, the cards alone go to the standard output and its words to
  // the standard error.
  folder.write("config.dat", "dict.euc dict.euc 1 1");
  const support::ToolRun named = support::runCheck(folder.path(), {"--missed", "--cards"});
  EXPECT_EQ(named.exitStatus, 3);
  EXPECT_EQ(named.out, missed.out);
  EXPECT_TRUE(named.err.ends_with(
      "dictsift-check ends with status 3: run it without options to see the mistake.\n"))
      << named.err;
}

// --common keeps the entries marked common, (P), of the list and of what it misses, as cards and
// as text; the deck of a rule with no tag to miss is the list's cards, and its text the list and
// the sentence that says there is nothing to miss.
TEST(CheckTest, TheCommonWordsAloneAndARuleWithoutTags) {
  const std::string headers =
      "#separator:tab\n#html:false\n#tags column:4\n#columns:Front\tOther forms\tBack\tTags\n";
  support::TempDir folder;
  const std::string dictionary =
      "食べる 【たべる】 /(v1,vt) to eat/(P)/\n"
      "見る 【みる】 /(v1,vt) to see/\n"
      "あやす /(v5s,vt) (uk) to cuddle/(P)/\n"
      "くっ付く 【くっつく】 /(v5k,vi) (uk) to stick/\n"
      "赤い 【あかい】 /(adj-i) red/(P)/\n";
  folder.write("dict.euc", iconvText(dictionary, "UTF-8", "EUC-JP").value());
  folder.write("config.dat", "dict.euc verbs.euc 0 1");
  ASSERT_EQ(support::runTool(folder.path()).exitStatus, 0);
  const support::ToolRun deck =
      support::runCheck(folder.path(), {"--show", "--missed", "--cards", "--common"});
  EXPECT_EQ(deck.exitStatus, 0) << deck.err;
  EXPECT_EQ(deck.out, headers +
                          "食べる\tたべる\t(v1,vt) to eat\tv1 vt common\n"
                          "あやす\t\t(v5s,vt) (uk) to cuddle\tv5s vt uk common\n");
  const support::ToolRun all = support::runCheck(folder.path(), {"--show", "--missed", "--cards"});
  EXPECT_EQ(all.out, headers +
                         "くっつく\tくっ付く\t(v5k,vi) (uk) to stick\tv5k vi uk\n"
                         "見る\tみる\t(v1,vt) to see\tv1 vt\n"
                         "食べる\tたべる\t(v1,vt) to eat\tv1 vt common\n"
                         "あやす\t\t(v5s,vt) (uk) to cuddle\tv5s vt uk common\n");
  const std::vector<std::string> utf8{"LC_ALL=C.UTF-8"};
  const support::ToolRun text =
      support::runCheck(folder.path(), {"--show", "--missed", "--common"}, {}, utf8);
  EXPECT_EQ(text.exitStatus, 0) << text.err;
  EXPECT_TRUE(text.out.starts_with(
      "食べる 【たべる】 /(v1,vt) to eat/(P)/\n\n"
      "The lines of dict.euc tagged as verbs and marked common, (P), that rule 1\n"
      "(verbs) does not keep, in the order they stand, each with why:\n\n"
      "  line 3 (kana only): あやす /(v5s,vt) (uk) to cuddle/(P)/\n\n"))
      << text.out;
  // Nothing common is missed where the rule is for i-adjectives: "none", though the counts after
  // it are of every line.
  folder.write("config.dat", "dict.euc adjectives.euc 0 2");
  ASSERT_EQ(support::runTool(folder.path()).exitStatus, 0);
  const support::ToolRun none =
      support::runCheck(folder.path(), {"--missed", "--common"}, {}, utf8);
  EXPECT_NE(none.out.find("(P), that rule\n2 (i-adjectives) does not keep, in the order they "
                          "stand, each with why:\n\n  none\n"),
            std::string::npos)
      << none.out;

  folder.write("config.dat", "dict.euc all.euc 0 0");
  ASSERT_EQ(support::runTool(folder.path()).exitStatus, 0);
  const support::ToolRun untagged =
      support::runCheck(folder.path(), {"--show", "--missed", "--cards", "--common"});
  EXPECT_EQ(untagged.exitStatus, 0) << untagged.err;
  EXPECT_EQ(untagged.out, headers +
                              "あやす\t\t(v5s,vt) (uk) to cuddle\tv5s vt uk common\n"
                              "食べる\tたべる\t(v1,vt) to eat\tv1 vt common\n"
                              "赤い\tあかい\t(adj-i) red\tadj-i common\n");
  EXPECT_EQ(untagged.err, "");
  const support::ToolRun words = support::runCheck(folder.path(), {"--show", "--missed"}, {}, utf8);
  EXPECT_EQ(words.exitStatus, 0) << words.err;
  EXPECT_EQ(words.out,
            "あやす /(v5s,vt) (uk) to cuddle/(P)/\n"
            "くっ付く 【くっつく】 /(v5k,vi) (uk) to stick/\n"
            "見る 【みる】 /(v1,vt) to see/\n"
            "食べる 【たべる】 /(v1,vt) to eat/(P)/\n"
            "赤い 【あかい】 /(adj-i) red/(P)/\n\n"
            "--missed lists the tagged lines that rule 1 (verbs) or rule 2 (i-adjectives)\n"
            "does not keep; config.dat names rule 0 (everything).\n\n"
            "dictsift would end with status 0: the run completes.\n");
}

// Mnemosyne, where it is installed, imports the deck headless once the lines that begin with '#'
// are left out (a card's column that would begin so is quoted): one fact a card, its columns as
// the fact's word, pronunciation, meaning and notes. It stops at the first of the headers, which
// are Anki's, as a line badly formed.
TEST(CheckTest, MnemosyneImportsTheDeckWithoutItsHeaders) {
  support::TempDir folder;
  folder.write(
      "dict.euc",
      iconvText("食べる 【たべる】 /(v1,vt) to eat/(P)/\n"
                "あやす /(v5s,vt) (uk) to cuddle/(P)/\n"
                "くっ付く 【くっつく】 /(v5k,vi) (uk) to stick/\n"
                "擦る;摩る 【する;こする(擦る;摩る)】 /(v5r,vt) to rub/to a < b & c/EntL1X/\n",
                "UTF-8", "EUC-JP")
          .value());
  folder.write("config.dat", "dict.euc verbs.euc 0 1");
  ASSERT_EQ(support::runTool(folder.path()).exitStatus, 0);
  const support::ToolRun deck = support::runCheck(folder.path(), {"--show", "--missed", "--cards"});
  ASSERT_EQ(deck.exitStatus, 0) << deck.err;
  std::string cards;
  std::istringstream lines(deck.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with('#')) cards += line + "\n";
  }
  folder.write("deck.tsv", deck.out);
  folder.write("cards.tsv", cards);
  const auto import = [&](const char* file) {
    return support::runProgram("/usr/bin/python3",
                               {DICTSIFT_SOURCE_DIR "/tests/e2e/mnemosyne_import.py", file},
                               folder.path(), {}, {"HOME=" + folder.path().string()});
  };
  const support::ToolRun imported = import("cards.tsv");
  if (imported.exitStatus == 77 || !fs::exists("/usr/bin/python3")) {
    GTEST_SKIP() << "Mnemosyne is not installed";
  }
  ASSERT_EQ(imported.exitStatus, 0) << imported.out << imported.err;
  // A vocabulary fact makes two cards: the word asked, and the meaning asked.
  EXPECT_EQ(imported.out, "facts 4 cards 8\n" + cards);
  EXPECT_EQ(cards,
            "くっつく\tくっ付く\t(v5k,vi) (uk) to stick\tv5k vi uk\n"
            "擦る\tする; こする; 摩る\t(v5r,vt) to rub; to a < b & c\tv5r vt\n"
            "食べる\tたべる\t(v1,vt) to eat\tv1 vt common\n"
            "あやす\t\t(v5s,vt) (uk) to cuddle\tv5s vt uk common\n");
  const support::ToolRun headed = import("deck.tsv");
  EXPECT_EQ(headed.exitStatus, 0) << headed.err;
  EXPECT_EQ(headed.out, "error: Badly formed input on line 1:\n#separator:tab\nfacts 0 cards 0\n");
}

// A line longer than a block, of characters that do not repeat, is shown whole, as text and as a
// card: no character is cut, and nothing is lost between blocks.
TEST(CheckTest, ShowsALineLongerThanABlockWhole) {
  support::TempDir folder;
  std::string line;
  std::string shown;
  for (int i = 0; i < 40000; ++i) {
    // The kana from あ on, one after another, and an ASCII digit now and then.
    const auto kana = static_cast<char>(0xA2 + i % 82);
    line += "\xA4"s + kana;
    shown += iconvText("\xA4"s + kana, "EUC-JP", "UTF-8").value_or("?");
    if (i % 997 == 0) {
      line += static_cast<char>('0' + i % 10);
      shown += static_cast<char>('0' + i % 10);
    }
  }
  folder.write("config.dat", "dict.euc long.euc 0 0");
  folder.write("long.euc", line + " \xA1\xDA\xA4\xA2\xA1\xDB /(n) long/\r\n");
  const support::ToolRun show =
      support::runCheck(folder.path(), {"--show"}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(show.exitStatus, 0) << show.err;
  EXPECT_TRUE(show.out == shown + " \xE3\x80\x90\xE3\x81\x82\xE3\x80\x91 /(n) long/\n")
      << show.out.size() << " bytes";
  const support::ToolRun cards = support::runCheck(folder.path(), {"--show", "--cards"});
  EXPECT_EQ(cards.exitStatus, 0) << cards.err;
  EXPECT_TRUE(
      cards.out ==
      "#separator:tab\n#html:false\n#tags column:4\n#columns:Front\tOther forms\tBack\tTags\n" +
          shown + "\t\xE3\x81\x82\t(n) long\t\n")
      << cards.out.size() << " bytes";
}

}  // namespace
}  // namespace dictsift::e2e
