// dictsift-check --why and --missed, and the list against the dictionary's tags.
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

// --why, in a UTF-8 terminal and in the C locale: each line of the word, its fields and key, and
// the verdict with its place in the output; at most 20 lines; and lines that begin with the word
// when none is the word.
TEST(CheckTest, WhyTellsLineByLine) {
  support::TempDir folder;
  std::vector<Entry> list = entries();
  for (int i = 0; i < 23; ++i) list.push_back({"", "\xA4\xDF\xA4\xBA", "/more water/"});
  folder.write("dict.euc", dictionaryOf(list, false));
  folder.write("config.dat", "dict.euc verbs.euc 0 1");
  struct Call {
    std::string locale;
    std::string word;
    std::vector<std::string> phrases;
  };
  const std::vector<Call> calls{
      {"C.UTF-8",
       "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B",
       {"line 1: \xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B \xE3\x80\x90",
        "headword \"\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B\"",
        "kept: the headword ends in \xE3\x82\x8B and the gloss holds \"to \"; line 2 of 2 of the "
        "output"}},
      {"C",
       "\xBF\xA9\xA4\xD9\xA4\xEB",
       {"line 1: \\xBF\\xA9\\xA4\\xD9\\xA4\\xEB \\xA1\\xDA", "line 2 of 2 of the output"}},
      {"C.UTF-8",
       "\xE3\x81\x82\xE3\x82\x84\xE3\x81\x99",
       {"headword \"\", reading \"\xE3\x81\x82\xE3\x82\x84\xE3\x81\x99\", gloss bytes 8 to ",
        "key: the headword, empty\n",
        "not kept: the headword is empty, because the line holds no reading in "
        "\xE3\x80\x90\xE3\x80\x91"}},
      {"C.UTF-8", "\xE3\x81\xBF\xE3\x81\x9A", {"line 24:", "and 4 more lines."}},
      {"C.UTF-8",
       "\xE3\x81\x9F",
       {"No line of dict.euc has the headword or reading",
        "begins with it:\n  line 1: \xE9\xA3\x9F"}},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.locale + " " + call.word);
    const support::ToolRun run =
        support::runCheck(folder.path(), {"--why", call.word}, {}, {"LC_ALL=" + call.locale});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    for (const std::string& phrase : call.phrases) {
      // A phrase of several lines is held to them as they are, one line to it unwrapped.
      const std::string said =
          phrase.find('\n') == std::string::npos ? unwrapped(run.out) : run.out;
      EXPECT_NE(said.find(phrase), std::string::npos) << phrase << "\n" << run.out;
    }
    // What is said is wrapped to a terminal's 80 columns, wide characters two; the dictionary's
    // lines are shown whole.
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("  line ")) {
        EXPECT_LE(columns(line), 80U) << line;
      }
    }
    // Each line is shown once: its gloss is not repeated among the fields.
    EXPECT_EQ(run.out.find("to eat/"), run.out.rfind("to eat/")) << run.out;
  }

  // A word is taken as it was typed, in UTF-8 or in EUC-JP, whatever the locale says: no
  // command to ask again is printed, and none is needed.
  for (const std::string locale : {"C", "C.UTF-8"}) {
    for (const std::string word :
         {"\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B", "\xBF\xA9\xA4\xD9\xA4\xEB"}) {
      const support::ToolRun typed =
          support::runCheck(folder.path(), {"--why", word}, {}, {"LC_ALL=" + locale});
      EXPECT_NE(unwrapped(typed.out).find("line 2 of 2 of the output"), std::string::npos)
          << locale << "\n"
          << typed.out;
      EXPECT_EQ(typed.out.find("LC_ALL"), std::string::npos) << typed.out;
    }
  }
  // A word that no EUC-JP text holds is refused as it was typed, whatever the folder holds.
  const support::ToolRun face =
      support::runCheck(folder.path(), {"--why", "\xF0\x9F\x98\x80"}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(face.exitStatus, 64);
  EXPECT_NE(face.err.find("holds a character that EUC-JP cannot hold"), std::string::npos)
      << face.err;
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dict.euc"}));

  // In a dictionary as it is published, a reading stands in [ ], where --why does not find it:
  // the answer names what the check finds in the dictionary itself.
  support::TempDir published;
  published.write("edict", dictionaryOf(entries(), true));
  published.write("config.dat", "edict verbs.euc 0 1");
  const support::ToolRun asPublished = support::runCheck(
      published.path(), {"--why", "\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B"}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_NE(asPublished.out.find("What the check finds in edict changes how every line reads:\n"
                                 "  - A dictionary as it is published, with its readings in [ ]\n"
                                 "dictsift-check without options tells more"),
            std::string::npos)
      << asPublished.out;
}

// --why ends with the status that the check ends with in the folder: the run's when it fails, 3
// when a mistake is named, 0 otherwise.
TEST(CheckTest, WhyEndsAsTheCheckWould) {
  struct Call {
    std::string settings;
    int status;
  };
  const std::vector<Call> calls{
      {"dict.euc verbs.euc 0 1", 0},
      {"missing.euc verbs.euc 0 1", 1},
      {"dict.euc dict.euc 0 1", 3},
  };
  for (const Call& call : calls) {
    support::TempDir folder;
    folder.write("dict.euc", dictionaryOf(entries(), false));
    folder.write("config.dat", call.settings);
    const support::ToolRun check = support::runCheck(folder.path());
    const support::ToolRun why = support::runCheck(
        folder.path(), {"--why", "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B"}, {}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(check.exitStatus, call.status) << call.settings;
    EXPECT_EQ(why.exitStatus, call.status) << call.settings << "\n" << why.out;
    // Where it names a mistake it does not show, it ends by saying where to see it.
    if (call.status == 3) {
      EXPECT_TRUE(why.out.ends_with(
          "\ndictsift-check ends with status 3: run it without options to see the mistake.\n"))
          << why.out;
    }
  }
}

// The answer holds the list against the dictionary's own tags, and --missed lists the tagged
// lines that the rule does not keep, as many as it counts.
TEST(CheckTest, TellsWhatTheListHoldsAgainstTheTags) {
  // Text with every run of spaces and line feeds as one space: wrapped lines read as one.
  const auto flat = [](const std::string& text) {
    std::string joined;
    for (const char byte : text) {
      const bool space = byte == ' ' || byte == '\n';
      if (!space || joined.empty() || joined.back() != ' ') joined += space ? ' ' : byte;
    }
    return joined;
  };
  support::TempDir top;
  const fs::path folder = top.path() / "my words";
  fs::create_directory(folder);
  std::vector<Entry> list = entries();
  list.push_back({"\xB9\xD4\xA4\xAF", "\xA4\xA4\xA4\xAF", "/(exp) to go/"});  // untagged, kept
  top.write("my words/dict.euc", dictionaryOf(list, false));
  top.write("my words/config.dat", "dict.euc verbs.euc 0 1");
  const support::ToolRun check =
      support::runCheck(top.path(), {folder.string()}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(check.exitStatus, 0) << check.out;
  const std::string& answer = check.out;
  for (const std::string& phrase :
       {"  3 lines kept: 2 tagged as verbs, 1 not\n"s,
        "  3 lines tagged as verbs: 1 of them not kept\n"
        "    1 written only in kana: with no reading in brackets, the headword is empty\n"s,
        "    dictsift-check --missed '"s + folder.string() + "'\n"}) {
    EXPECT_NE(answer.find(phrase), std::string::npos) << phrase << "\n" << check.out;
  }

  // The command, pasted, lists the line; in the C locale, as its bytes.
  const std::string command = "'" + support::checkPath() + "' --missed '" + folder.string() + "'";
  for (const std::string locale : {"C.UTF-8", "C"}) {
    const support::ToolRun missed =
        support::runProgram("/bin/sh", {"-c", command}, top.path(), {}, {"LC_ALL=" + locale});
    EXPECT_EQ(missed.exitStatus, 0) << missed.out;
    const std::string line =
        locale == "C" ? "\\xA4\\xA2\\xA4\\xE4\\xA4\\xB9" : "\xE3\x81\x82\xE3\x82\x84\xE3\x81\x99";
    EXPECT_TRUE(missed.out.starts_with(
        "The lines of dict.euc tagged as verbs that rule 1 (verbs) does not keep, in\nthe "
        "order they stand, each with why:\n\n  line 2 (kana only): " +
        line + " /(v5s,vt) to cuddle/\n\n"))
        << missed.out;
    EXPECT_NE(missed.out.find("1 of them not kept"), std::string::npos) << missed.out;
    EXPECT_EQ(missed.out.find("dictsift-check --missed"), std::string::npos) << missed.out;
  }

  struct Call {
    std::string settings;
    int status;
    std::string phrase;  // in the answer
    std::string listed;  // in what --missed prints
  };
  const std::vector<Call> calls{
      {"dict.euc adj.euc 0 2", 0, "1 line kept: 1 tagged as i-adjectives, 0 not",
       "tagged as i-adjectives that rule 2 (i-adjectives) does not keep, in the order they stand, "
       "each with why: none What the list holds"},
      {"dict.euc all.euc 0 0", 0, "", "config.dat names rule 0 (everything)."},
      {"dict.euc water.euc 0 100 \xBF\xE5", 3,
       "The rule for glosses looks for \"\xE6\xB0\xB4\" only in the gloss, which holds English "
       "in most dictionaries: 1 line that it does not keep holds it in the headword or reading "
       "instead.",
       "--missed lists the tagged lines that rule 1 (verbs) or rule 2 (i-adjectives) does not "
       "keep"},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.settings);
    top.write("my words/config.dat", call.settings);
    const support::ToolRun answerRun = support::runCheck(folder, {}, {}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(answerRun.exitStatus, call.status);
    if (call.phrase.empty()) {
      EXPECT_EQ(answerRun.out.find("part-of-speech"), std::string::npos) << answerRun.out;
    } else {
      EXPECT_NE(flat(answerRun.out).find(call.phrase), std::string::npos) << answerRun.out;
    }
    const support::ToolRun missed = support::runCheck(folder, {"--missed"}, {}, {"LC_ALL=C.UTF-8"});
    EXPECT_EQ(missed.exitStatus, call.status);
    EXPECT_NE(flat(missed.out).find(call.listed), std::string::npos) << missed.out;
  }
  EXPECT_EQ(top.names(), (std::set<std::string>{"my words"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

  // A dictionary as it is published reads otherwise once converted: the answer leaves the counts
  // out, and --missed gives them with what is to be mended first.
  support::TempDir published;
  published.write("edict", dictionaryOf(entries(), true));
  published.write("config.dat", "edict verbs.euc 0 1");
  const support::ToolRun answerRun = support::runCheck(published.path());
  EXPECT_EQ(answerRun.out.find("part-of-speech"), std::string::npos) << answerRun.out;
  const support::ToolRun missed = support::runCheck(published.path(), {"--missed"});
  EXPECT_NE(missed.out.find("  3 lines tagged as verbs: 3 of them not kept\n"), std::string::npos)
      << missed.out;
  EXPECT_NE(missed.out.find("What the check finds in edict changes how every line reads:\n"
                            "  - A dictionary as it is published"),
            std::string::npos)
      << missed.out;
}

}  // namespace
}  // namespace dictsift::e2e
