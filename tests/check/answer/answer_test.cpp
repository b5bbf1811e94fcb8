#include "check/answer/answer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check/analysis/prediction.h"
#include "check/analysis/why.h"
#include "support/case_folder.h"
#include "support/check_cases.h"
#include "support/printed_lines.h"
#include "support/virtual_folder.h"
#include "support/why_line.h"

namespace dictsift {
namespace {

using support::printedLines;

// The answer for each case, on a POSIX display and on the Windows one, prints no command to paste
// but the check's own and dictsift's: no sed, iconv, printf, ln, mv, rm, copy, ren, echo or
// Notepad, no redirection; and every sentence has all its facts.
TEST(Answer, GivesEveryFactAndNoCommandToPaste) {
  for (const support::CheckCase& c : support::checkCases()) {
    SCOPED_TRACE(c.what);
    const Prediction prediction = predictRun(support::caseFolder(c));
    for (const Display& display : {Display{true, true, ""}, Display{true, false, ""},
                                   Display{false, true, "other folder"}}) {
      const std::string text = answerText(prediction, ".", display);
      for (const std::string_view command :
           {" sed ", " iconv ", "printf '", " ln -s", " mv -", " rm -", " copy \"", " ren ",
            "> config", ">> ", "> list", " | ", "(cd ", "set -C", " pushd ", "\necho ",
            "\n      echo", "notepad", "LC_ALL"}) {
        EXPECT_EQ((" " + text).find(command), std::string::npos)
            << command << (display.posixShell ? " (POSIX)" : " (Windows)") << "\n"
            << text;
      }
      EXPECT_EQ(text.find('{'), std::string::npos) << text;
      for (const std::string& line : printedLines(text)) {
        if (!line.starts_with("dictsift")) continue;
        EXPECT_TRUE(line.starts_with("dictsift-check ") || line == "dictsift") << line;
      }
    }
  }
}

using support::whyLine;

// A long line is shown shortened: its start, its length, and where its fields lie, so that the
// answer stays small.
TEST(Answer, WhyShortensALongLine) {
  const RunConfig config = tokenizeSettings("d o 2 1").config;
  const std::string gloss = "/" + std::string(100000, 'x') + "/";
  const std::string line =
      "\xB4\xC1\xBB\xFA\xA4\xEB \xA1\xDA\xA4\xAB\xA4\xF3\xA4\xB8\xA1\xDB " + gloss;
  WhyAnswer answer;
  answer.word = "\xB4\xC1\xBB\xFA\xA4\xEB";
  answer.lines.push_back(whyLine(line, config));
  Prediction prediction;
  prediction.plan.settings.config = config;
  const std::string text = whyText(answer, prediction, Display{});
  EXPECT_NE(text.find(" ... (100,020 bytes; the first 500 shown)\n"), std::string::npos) << text;
  // The gloss is shown once, in the line, and then by where it lies.
  EXPECT_NE(text.find("gloss bytes 19 to 100,020 of the line\n    key: the gloss\n"),
            std::string::npos)
      << text;
  EXPECT_LT(text.size(), 1000u);

  // A long field is cut between characters, never inside one: "/" and 249 kana fill 499 of the
  // 500 bytes, and the next kana does not fit.
  std::string kanaGloss = "/";
  for (int i = 0; i < 300; ++i) kanaGloss += "\xA4\xA2";
  const WhyLine cut = whyLine(
      "\xB4\xC1\xBB\xFA\xA4\xEB \xA1\xDA\xA4\xAB\xA4\xF3\xA4\xB8\xA1\xDB " + kanaGloss, config);
  EXPECT_EQ(cut.gloss.shown, kanaGloss.substr(0, 499));
  EXPECT_EQ(cut.gloss.length, kanaGloss.size());
}

// config.dat as --fix writes it, shown a line at a time and indented, its line ends left out:
// no empty line for the line feed that ends the text.
TEST(Answer, ShowsTheSettingsLineByLine) {
  const Display display;
  EXPECT_EQ(settingsLines("dict.euc out.euc 0 1", display), "\n      dict.euc out.euc 0 1\n\n");
  EXPECT_EQ(settingsLines("dict.euc out.euc 0 1\r\n", display), "\n      dict.euc out.euc 0 1\n\n");
  EXPECT_EQ(settingsLines("a b\n0 1\n", display), "\n      a b\n      0 1\n\n");
}

// How the run ends, each sentence on a line of its own: the status, then what it leaves.
TEST(Answer, TellsHowTheRunEndsLineByLine) {
  support::VirtualFolder folder;
  folder.file("config.dat", "none.euc out.euc 0 1");
  const std::string text = outcomeText(predictRun(folder), AnswerShown::Whole, Display{});
  EXPECT_EQ(text,
            "dictsift would end with status 1: none.euc: No such file or directory.\n"
            "report.euc is not touched: an old one stays as it was, and its counts are not this "
            "run's.")
      << text;
}

}  // namespace
}  // namespace dictsift
