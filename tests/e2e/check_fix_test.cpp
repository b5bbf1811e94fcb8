// dictsift-check --fix, end to end: from the dictionary as it is published to the list, what it
// mends and leaves, how it writes, and what stops it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/check_e2e.h"
#include "support/files.h"
#include "support/gzip_bytes.h"
#include "support/raw_control.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace dictsift::e2e {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Each published dictionary, in each locale: the check says what --fix writes, --fix writes a
// copy over no file and config.dat naming it, keeping the old one, and the list is the one that
// the dictionary written with 【】 gives.
TEST(CheckTest, FixLeadsFromThePublishedDictionaryToTheList) {
  struct Conversion {
    const char* what;
    bool utf8;
    bool marked;           // begins with the UTF-8 byte order mark
    std::string settings;  // config.dat, naming the published dictionary "edict"
    std::string taken;     // a file already there, which the copy must leave alone
    std::string written;   // config.dat as --fix writes it
  };
  const std::vector<Conversion> conversions{
      {"EUC-JP", false, false, "edict verbs.euc 0 1", "", "edict.euc verbs.euc 0 1"},
      {"UTF-8", true, false, "edict verbs.euc 0 1\n", "", "edict.euc verbs.euc 0 1\n"},
      {"UTF-8 with a byte order mark", true, true, "edict verbs.euc 0 1", "",
       "edict.euc verbs.euc 0 1"},
      {"EUC-JP with a byte order mark", false, true, "edict verbs.euc 0 1", "",
       "edict.euc verbs.euc 0 1"},
      {"edict.euc already there", false, false, "edict verbs.euc 0 1", "edict.euc",
       "edict-2.euc verbs.euc 0 1"},
      {"the output named as the dictionary", false, false, "edict edict 0 1", "",
       "edict.euc verbs.euc 0 1"},
      {"the output named as the dictionary, verbs.euc taken", true, false, "edict edict 0 2",
       "i-adjectives.euc", "edict.euc i-adjectives-2.euc 0 2"},
      {"the output named as the copy, a pattern in parentheses", true, false,
       "edict edict.euc 2 100 (v1,vt)", "", "edict-2.euc edict.euc 2 100 (v1,vt)"},
      {"CR LF, and bytes after a 0x1A kept", false, false,
       "edict  verbs.euc\t0 1\r\n\x1A\xFF\xFE notes", "",
       "edict.euc  verbs.euc\t0 1\r\n\x1A\xFF\xFE notes"},
  };
  for (const Conversion& conversion : conversions) {
    for (const std::string locale : {"C.UTF-8", "C"}) {
      SCOPED_TRACE(conversion.what + ", locale "s + locale);
      support::TempDir folder;
      const std::string eucJp = dictionaryOf(entries(), true);
      const std::string published =
          (conversion.marked ? "\xEF\xBB\xBF"s : ""s) + (conversion.utf8 ? inUtf8(eucJp) : eucJp);
      folder.write("edict", published);
      folder.write("config.dat", conversion.settings);
      if (!conversion.taken.empty()) folder.write(conversion.taken, "keep me\n");
      const std::vector<std::string> environment{"LC_ALL=" + locale};
      const support::ToolRun check = support::runCheck(folder.path(), {}, {}, environment);
      EXPECT_NE(unwrapped(check.out).find("write the reading as [READING] after the headword"),
                std::string::npos)
          << check.out;
      // The copy that converts the layout leaves the mark out, and the answer says so.
      EXPECT_EQ(
          unwrapped(check.out).find("The copy named below leaves it out.") != std::string::npos,
          conversion.marked)
          << check.out;
      const std::vector<std::string> printed = printedLines(check.out);
      ASSERT_FALSE(printed.empty()) << check.out;
      std::string line = conversion.written.substr(0, conversion.written.find_first_of("\r\n"));
      if (const std::size_t tab = line.find('\t'); tab != std::string::npos) {
        line.replace(tab, 1, "\\t");
      }
      EXPECT_EQ(printed.front(), line) << check.out;
      EXPECT_EQ(printed.back(), "dictsift-check --fix");

      std::string reference = conversion.written.substr(0, conversion.written.find('\r'));
      reference = "dict.euc" + reference.substr(reference.find(' '));
      expectFixLeadsToTheList(folder.path(), reference, environment);
      EXPECT_EQ(folder.read("config.dat"), conversion.written);
      EXPECT_EQ(folder.read("config-old.dat"), conversion.settings);
      EXPECT_EQ(folder.read(inputOf(conversion.written)), dictionaryOf(entries(), false));
      EXPECT_EQ(folder.read("edict"), published) << "left as it was";
      if (!conversion.taken.empty()) {
        EXPECT_EQ(folder.read(conversion.taken), "keep me\n");
      }
    }
  }
}

// Every mistake of config.dat that --fix mends, and the copies it writes again: --fix && dictsift
// makes the list that the mended settings give, config.dat holds the new text, the old one is
// kept, and a second --fix writes nothing.
TEST(CheckTest, FixMendsConfigDat) {
  // A gloss that holds water in Japanese, for a pattern in UTF-8.
  const std::string water = "\xE6\xB0\xB4";
  const std::string waterLine =
      "\xC0\xB6\xBF\xE5 \xA1\xDA\xA4\xBB\xA4\xA4\xA4\xB9\xA4\xA4\xA1\xDB "
      "/(n) pure water (\xBF\xE5)/\n";
  const std::string waterPublished =
      "\xC0\xB6\xBF\xE5 [\xA4\xBB\xA4\xA4\xA4\xB9\xA4\xA4] /(n) pure water (\xBF\xE5)/\n";
  const std::string utf16 = "\xFF\xFE" + [] {
    std::string bytes;
    for (const char c : "dict.euc out.euc 0 1\r\n"s) bytes += std::string{c, '\0'};
    return bytes;
  }();
  struct Mended {
    const char* what;
    std::string settings;
    std::function<void(const support::TempDir&)> setUp;
    std::string written;    // config.dat as --fix leaves it
    std::string reference;  // the settings that give the same list from dict.euc
    std::string changed{};  // what --fix says it changed in config.dat
  };
  const auto dictionaryAt = [&](const std::string& name) {
    return [name, waterLine](const support::TempDir& dir) {
      dir.write(name, dictionaryOf(entries(), false) + waterLine);
    };
  };
  const std::vector<Mended> cases{
      {"a byte order mark",
       "\xEF\xBB\xBF"
       "dict.euc out.euc 0 1",
       dictionaryAt("dict.euc"), "dict.euc out.euc 0 1", "dict.euc out.euc 0 1",
       "Wrote config.dat, its byte order mark left out;"},
      {"UTF-16 of ASCII", utf16, dictionaryAt("dict.euc"), "dict.euc out.euc 0 1\r\n",
       "dict.euc out.euc 0 1", "Wrote config.dat, its UTF-16 text made plain ASCII;"},
      {"words for the numbers", "-dict.euc out.euc Reading verbs\n", dictionaryAt("-dict.euc"),
       "-dict.euc out.euc 1 1\n", "dict.euc out.euc 1 1",
       "Wrote config.dat, 'Reading' replaced by '1' and 'verbs' replaced by '1';"},
      {"a path in quotes", "\"dict.euc\" out.euc 0 2", dictionaryAt("dict.euc"),
       "dict.euc out.euc 0 2", "dict.euc out.euc 0 2"},
      {"a path with a space", "my dict.euc out.euc 0 1", dictionaryAt("my dict.euc"),
       "my-dict.euc out.euc 0 1", "dict.euc out.euc 0 1"},
      {"a path with a space, in quotes", "\"my dict.euc\" out.euc 0 1", dictionaryAt("my dict.euc"),
       "my-dict.euc out.euc 0 1", "dict.euc out.euc 0 1"},
      {"a pattern in UTF-8", "dict.euc out.euc 2 100 " + water, dictionaryAt("dict.euc"),
       "dict.euc out.euc 2 100 \xBF\xE5", "dict.euc out.euc 2 100 \xBF\xE5",
       "Wrote config.dat, the pattern '" + water + "' written in EUC-JP;"},
      {"a pattern in UTF-8 and a published dictionary", "edict out.euc 2 100 " + water,
       [&](const support::TempDir& dir) {
         dir.write("edict", dictionaryOf(entries(), true) + waterPublished);
       },
       "edict.euc out.euc 2 100 \xBF\xE5", "dict.euc out.euc 2 100 \xBF\xE5"},
      {"an empty copy beside its original", "edict.euc out.euc 0 1",
       [&](const support::TempDir& dir) {
         dir.write("edict", dictionaryOf(entries(), true) + waterPublished);
         dir.write("edict.euc", "");
       },
       "edict-2.euc out.euc 0 1", "dict.euc out.euc 0 1"},
  };
  for (const Mended& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir folder;
    folder.write("config.dat", c.settings);
    c.setUp(folder);
    const std::string said =
        unwrapped(expectFixLeadsToTheList(folder.path(), c.reference, {}, waterLine));
    EXPECT_NE(said.find(c.changed), std::string::npos) << said;
    EXPECT_EQ(folder.read("config.dat"), c.written);
    EXPECT_EQ(folder.read("config-old.dat"), c.settings);
  }
}

// One mend makes the next visible, and --fix goes on until none is left: config.dat saved as
// config.dat.txt in UTF-16, naming a path with a space, behind which a published dictionary in
// UTF-16 stands, takes five rounds (the rename, the settings as plain text, the link, the UTF-16
// copy, the copy with its readings in brackets), and --fix && dictsift then makes the list.
TEST(CheckTest, FixGoesOnUntilNothingIsLeft) {
  support::TempDir folder;
  const auto utf16 = [](const std::string& utf8) {
    return iconvText(utf8, "UTF-8", "UTF-16").value_or("");
  };
  folder.write("my dict.txt", utf16(inUtf8(dictionaryOf(entries(), true))));
  folder.write("config.dat.txt", utf16("my dict.txt verbs.euc 0 1\r\n"));
  expectFixLeadsToTheList(folder.path(), "dict.euc verbs.euc 0 1");
  EXPECT_FALSE(folder.names().contains("config.dat.txt"));
  // The dictionary behind the path with a space is converted in one copy: no link to it first.
  EXPECT_TRUE(folder.names().contains("my-dict.txt.euc"));
  EXPECT_FALSE(folder.names().contains("my-dict.txt"));

  // A byte order mark that no copy will leave out is not said to be left out.
  support::TempDir marked;
  marked.write("dict.euc", "\xEF\xBB\xBF" + inUtf8(dictionaryOf(entries(), false)) +
                               "\xF0\x9F\x98\x80 /a face/\n");
  marked.write("config.dat", "dict.euc out.euc 0 1");
  const std::string said = unwrapped(support::runCheck(marked.path()).out);
  EXPECT_NE(said.find("begins with a UTF-8 byte order mark"), std::string::npos) << said;
  EXPECT_EQ(said.find("leaves it out"), std::string::npos) << said;

  // A dictionary of a byte order mark alone is mended once: its copy is empty, and the next round
  // tells it so rather than naming the original again, to and fro.
  support::TempDir bare;
  bare.write("dict.txt", "\xEF\xBB\xBF");
  bare.write("config.dat", "dict.txt out.euc 0 1");
  const support::ToolRun fixed = support::runCheck(bare.path(), {"--fix"});
  EXPECT_EQ(fixed.exitStatus, 3) << fixed.out;
  EXPECT_NE(unwrapped(fixed.out).find("Wrote dict.txt.euc: 0 lines of dict.txt"), std::string::npos)
      << fixed.out;
  EXPECT_EQ(bare.names(),
            (std::set<std::string>{"config-old.dat", "config.dat", "dict.txt", "dict.txt.euc"}));
  EXPECT_EQ(bare.read("config.dat"), "dict.txt.euc out.euc 0 1");
  EXPECT_NE(fixed.out.find("Wrote config.dat, 'dict.txt' replaced by 'dict.txt.euc'; the old one "
                           "kept as\nconfig-old.dat:\n\n"
                           "      dict.txt.euc out.euc 0 1\n\n"),
            std::string::npos)
      << fixed.out;
  const support::ToolRun again = support::runCheck(bare.path(), {"--fix"});
  EXPECT_EQ(again.exitStatus, 3) << again.out;
  EXPECT_EQ(bare.names().size(), 4U) << again.out;
}

// What --fix does not mend it names, with the line to write, and writes nothing of: a Japanese
// pattern that no gloss holds in EUC-JP either (the answer says where it is), UTF-16 settings of
// more than ASCII, a config.dat that is a link or may not be written.
TEST(CheckTest, FixLeavesWhatItCannotMend) {
  const std::string utf16 =
      iconvText(inUtf8(dictionaryOf(entries(), false)), "UTF-8", "UTF-16").value_or("");
  struct Left {
    const char* what;
    std::string settings;
    std::string said;
    int status;
    std::string dictionary = "";  // dict.euc where it is not the entries in EUC-JP
  };
  const std::vector<Left> cases{
      // What the answer says --fix does is what it does: a copy it could not make whole is
      // promised by neither.
      {"a UTF-16 dictionary with one byte too many", "dict.euc out.euc 0 1",
       "dictsift-check --fix writes no copy: the dictionary is not UTF-16 text throughout", 3,
       utf16 + "x"},
      {"a UTF-8 dictionary that no copy holds whole after its 1A", "dict.euc out.euc 0 1",
       "dictsift-check --fix writes no copy: 1 line cannot be converted", 3,
       inUtf8(dictionaryOf(entries(), false)) + "\x1A\xFF\n"},
      {"a pattern found only in the headwords", "dict.euc out.euc 2 100 \xE6\xB0\xB4",
       "In EUC-JP it is in no gloss of the dictionary either, so writing it so would keep "
       "nothing; it is in 1 headword or reading, where rule 100 does not look",
       3},
      {"a config.dat larger than settings are",
       "dict.euc out.euc headword verbs\n" + std::string(std::size_t{2} << 20, 'x'),
       "dictsift-check --fix leaves config.dat as it is (config.dat is larger than settings ever "
       "are): write in it the settings alone.",
       3},
      {"UTF-16 settings of more than ASCII",
       iconvText("d\xC3\xA9.euc out.euc 0 1", "UTF-8", "UTF-16").value_or(""),
       "It holds more than ASCII characters", 1},
  };
  for (const Left& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir folder;
    folder.write("dict.euc", c.dictionary.empty() ? dictionaryOf(entries(), false) : c.dictionary);
    folder.write("config.dat", c.settings);
    const Snapshot before = snapshot(folder.path());
    const support::ToolRun check = support::runCheck(folder.path());
    EXPECT_NE(unwrapped(check.out).find(c.said), std::string::npos) << check.out;
    EXPECT_TRUE(printedLines(check.out).empty()) << check.out;
    const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
    EXPECT_EQ(fix.exitStatus, c.status) << fix.out;
    EXPECT_NE(unwrapped(fix.out).find(c.said), std::string::npos) << fix.out;
    if (c.status == 3) {
      EXPECT_TRUE(
          fix.out.ends_with("\ndictsift-check ends with status 3: it names a mistake above that "
                            "is left.\n"))
          << fix.out;
    }
    EXPECT_EQ(snapshot(folder.path()), before);
  }

  // A linked or read-only config.dat is not written: the copy is, and the answer gives the line.
  for (const bool linked : {true, false}) {
    SCOPED_TRACE(linked ? "config.dat a link" : "config.dat read-only");
    if (!linked && ::geteuid() == 0) continue;  // root may write any file
    support::TempDir folder;
    folder.write("edict", dictionaryOf(entries(), true));
    folder.write("settings.txt", "edict verbs.euc 0 1");
    if (linked) {
      fs::create_symlink("settings.txt", folder / "config.dat");
    } else {
      fs::rename(folder / "settings.txt", folder / "config.dat");
      fs::permissions(folder / "config.dat", fs::perms::owner_read);
    }
    const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
    EXPECT_EQ(fix.exitStatus, 3) << fix.out;
    EXPECT_NE(unwrapped(fix.out).find(
                  linked ? "dictsift-check --fix leaves config.dat as it is (config.dat is a "
                           "link, which it does not write through): write in it \"edict.euc "
                           "verbs.euc 0 1\""
                         : "(config.dat may not be written): write in it"),
              std::string::npos)
        << fix.out;
    EXPECT_EQ(folder.read("config.dat"), "edict verbs.euc 0 1");
    EXPECT_EQ(folder.read("edict.euc"), dictionaryOf(entries(), false));
    EXPECT_FALSE(folder.names().contains("config-old.dat"));
    const Snapshot fixed = snapshot(folder.path());
    EXPECT_EQ(support::runCheck(folder.path(), {"--fix"}).exitStatus, 3);
    EXPECT_EQ(snapshot(folder.path()), fixed) << "the copy is used again, not written again";
  }
}

// Names that programs read as options, control bytes, names in EUC-JP or in no encoding, shell
// metacharacters, names already taken for the copy: --fix, in the C and in a UTF-8 locale,
// writes exactly the copy, config.dat and the old one kept, beside a sentinel and below another;
// the copy is the dictionary converted, config.dat names it; and no control byte reaches the
// terminal.
TEST(CheckTest, FixIsSafeWithHostileNames) {
  struct Hostile {
    const char* what;
    std::string name;  // the dictionary's name, one token of config.dat
    bool utf8;
    bool marked;
    std::vector<std::string> takenFiles{};  // names in the folder already taken
    std::vector<std::string> takenLinks{};  // links there to a file above the folder
  };
  const std::vector<Hostile> names{
      {"a name that sed reads as an option", "-ewvictim.txt", false, false},
      {"--help", "--help", true, false},
      {"a lone -", "-", false, false},
      {"-n, with a byte order mark", "-n", true, true},
      {"an escape sequence", "a\x1B[2K\x1B[1Gb", false, false},
      {"a C1 byte", "\x9Bx", true, false},
      {"a name in EUC-JP", "\xA4\xA2\xA4\xA4", true, false},
      {"a name in no encoding", "z\xFF\xFE", false, false},
      {"shell metacharacters", "x;touch,PWNED'$(id)`id`", true, false},
      {"a tilde, which a shell expands", "~root", false, false},
      {"the copy's names taken",
       "edict",
       true,
       false,
       {"edict.euc"},
       {"edict-2.euc", "config-old.dat"}},
  };
  for (const Hostile& hostile : names) {
    for (const std::string locale : {"C.UTF-8", "C"}) {
      SCOPED_TRACE(hostile.what + ", locale "s + locale);
      support::TempDir root;
      root.write("precious", "precious\n");
      fs::create_directory(root / "work");
      const fs::path work = root / "work";
      support::writeFile(work / "sentinel", "sentinel\n");
      const std::string eucJp = dictionaryOf(entries(), true);
      const std::string published =
          (hostile.marked ? "\xEF\xBB\xBF"s : ""s) + (hostile.utf8 ? inUtf8(eucJp) : eucJp);
      support::writeFile(work / hostile.name, published);
      support::writeFile(work / "config.dat", hostile.name + " verbs.euc 0 1");
      for (const std::string& taken : hostile.takenFiles) support::writeFile(work / taken, "x");
      for (const std::string& taken : hostile.takenLinks) {
        fs::create_symlink("../precious", work / taken);
      }
      const std::vector<std::string> environment{"LC_ALL=" + locale};
      const support::ToolRun check = support::runCheck(work, {}, {}, environment);
      EXPECT_FALSE(support::holdsRawControl(check.out)) << check.out;

      const Snapshot before = snapshot(root.path());
      const support::ToolRun fix = support::runCheck(work, {"--fix"}, {}, environment);
      EXPECT_EQ(fix.exitStatus, 0) << fix.out;
      EXPECT_FALSE(support::holdsRawControl(fix.out)) << fix.out;
      const std::set<std::string> changed = changedFiles(before, snapshot(root.path()));
      const std::string copy = "work/" + inputOf(support::readFile(work / "config.dat").value());
      const std::string kept =
          hostile.takenLinks.empty() ? "work/config-old.dat" : "work/config-old-2.dat";
      EXPECT_EQ(changed, (std::set<std::string>{copy, "work/config.dat", kept})) << fix.out;
      EXPECT_TRUE(before.find(copy) == before.end()) << copy << " was there before";
      EXPECT_EQ(copy.find('~'), std::string::npos) << copy;
      EXPECT_EQ(support::readFile(root / copy), dictionaryOf(entries(), false)) << copy;
      EXPECT_EQ(support::readFile(root / kept), hostile.name + " verbs.euc 0 1");
      EXPECT_EQ(support::readFile(root / "precious"), "precious\n");
    }
  }
}

// A check of another folder names it in the command it prints, and --fix of that folder
// writes there.
TEST(CheckTest, FixOfAnotherFolderWritesThere) {
  support::TempDir elsewhere;
  fs::create_directory(elsewhere / "my dir");
  support::writeFile(elsewhere / "my dir" / "edict", dictionaryOf(entries(), true));
  support::writeFile(elsewhere / "my dir" / "config.dat", "edict verbs.euc 0 1");
  const support::ToolRun check = support::runCheck(elsewhere.path(), {"my dir"});
  const std::vector<std::string> printed = printedLines(check.out);
  ASSERT_FALSE(printed.empty()) << check.out;
  EXPECT_EQ(printed.back(), "dictsift-check --fix 'my dir'");
  const support::ToolRun fix = support::runCheck(elsewhere.path(), {"--fix", "my dir"});
  EXPECT_EQ(fix.exitStatus, 0) << fix.out;
  EXPECT_EQ(support::readFile(elsewhere / "my dir" / "edict.euc"), dictionaryOf(entries(), false));
  EXPECT_EQ(support::readFile(elsewhere / "my dir" / "config.dat"), "edict.euc verbs.euc 0 1");
  EXPECT_EQ(elsewhere.names(), std::set<std::string>{"my dir"});
}

// The writes of one --fix never take one name: here a link for the output path with a space
// and the converted copy would both be my-dict.euc. The output path is the user's to mend.
TEST(CheckTest, MendsOfOneAnswerWriteAtDifferentNames) {
  support::TempDir folder;
  folder.write("my-dict", dictionaryOf(entries(), true));
  folder.write("my dict.euc", "precious\n");
  folder.write("config.dat", "my-dict my dict.euc 0 0");
  const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
  EXPECT_EQ(fix.exitStatus, 3) << fix.out;
  EXPECT_EQ(folder.read("my dict.euc"), "precious\n");
  EXPECT_EQ(folder.read("my-dict.euc"), dictionaryOf(entries(), false));
  EXPECT_EQ(folder.read("config.dat"), "my-dict.euc my dict.euc 0 0");
  EXPECT_NE(unwrapped(fix.out).find("the output path reads as 'my'"), std::string::npos) << fix.out;
}

// When every name a copy could take is taken, --fix writes nothing, and the check says why.
TEST(CheckTest, NoMendWhenNoNameIsFree) {
  support::TempDir folder;
  folder.write("edict", dictionaryOf(entries(), true));
  folder.write("config.dat", "edict verbs.euc 0 1");
  folder.write("edict.euc", "taken\n");
  for (int n = 2; n <= 100; ++n) folder.write("edict-" + std::to_string(n) + ".euc", "taken\n");
  const Snapshot before = snapshot(folder.path());
  const support::ToolRun check = support::runCheck(folder.path());
  EXPECT_TRUE(printedLines(check.out).empty()) << check.out;
  EXPECT_NE(unwrapped(check.out).find(
                "dictsift-check --fix cannot mend it: every name it could write to is taken"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(support::runCheck(folder.path(), {"--fix"}).exitStatus, 3);
  EXPECT_EQ(snapshot(folder.path()), before);

  // A name too long for the file system is named as such, not as taken.
  support::TempDir longName;
  const std::string name(252, 'e');
  longName.write(name, dictionaryOf(entries(), true));
  longName.write("config.dat", name + " verbs.euc 0 1");
  const support::ToolRun tooLong = support::runCheck(longName.path());
  EXPECT_NE(unwrapped(tooLong.out)
                .find("dictsift-check --fix cannot mend it: the name it would write to is too "
                      "long for this file system."),
            std::string::npos)
      << tooLong.out;
}

// A character that EUC-JP cannot hold: the check names the lines that hold one, and what, and
// --fix writes no conversion, which could not be whole.
TEST(CheckTest, ACharacterEucJpCannotHoldStopsTheConversion) {
  support::TempDir folder;
  const std::string face = "\xF0\x9F\x98\x80";
  const std::string sushi = "\xF0\x9F\x8D\xA3";
  const std::string published = inUtf8(dictionaryOf(entries(), true));
  folder.write("edict", published + face + " [" + face + "] /a face/\n" +
                            "\xE5\xAF\xBF\xE5\x8F\xB8 [\xE3\x81\x99\xE3\x81\x97] /sushi " + sushi +
                            "/\n");
  folder.write("config.dat", "edict verbs.euc 0 1");
  for (const std::string locale : {"C.UTF-8", "C"}) {
    const support::ToolRun check = support::runCheck(folder.path(), {}, {}, {"LC_ALL=" + locale});
    EXPECT_EQ(check.exitStatus, 3);
    EXPECT_TRUE(printedLines(check.out).empty()) << check.out;
    const std::string shown = locale == "C" ? "U+1F600" : face + " (U+1F600)";
    const auto lines = std::count(published.begin(), published.end(), '\n');
    EXPECT_NE(
        unwrapped(check.out).find(
            "dictsift-check --fix writes no copy: 2 lines cannot be converted into EUC-JP, so a "
            "copy would not be whole: line " +
            std::to_string(lines + 1) + " holds " + shown + ", which EUC-JP cannot hold; line " +
            std::to_string(lines + 2) + " holds "),
        std::string::npos)
        << check.out;
    // --fix writes nothing, and names the same lines.
    const support::ToolRun fix =
        support::runCheck(folder.path(), {"--fix"}, {}, {"LC_ALL=" + locale});
    EXPECT_EQ(fix.exitStatus, 3);
    EXPECT_NE(unwrapped(fix.out).find("Nothing was written:"), std::string::npos) << fix.out;
    EXPECT_NE(unwrapped(fix.out).find("holds " + shown + ", which EUC-JP cannot hold; line"),
              std::string::npos)
        << fix.out;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "edict"}));
  }
}

// Characters that EUC-JP holds only as other characters, ¥ (U+00A5) as the backslash and
// ‾ (U+203E) as the tilde: named with their lines as ones that do not come back, and no copy is
// written, which would say what the dictionary does not.
TEST(CheckTest, CharactersThatDoNotComeBackStopTheConversion) {
  support::TempDir folder;
  folder.write("dict.euc", inUtf8(dictionaryOf(entries(), false)) + "\xC2\xA5 /yen/\n" +
                               "x /over\xE2\x80\xBEline/\n");
  folder.write("config.dat", "dict.euc out.euc 0 1");
  const Snapshot before = snapshot(folder.path());
  const support::ToolRun check = support::runCheck(folder.path(), {}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(check.exitStatus, 3);
  EXPECT_NE(unwrapped(check.out).find("line 6 holds \xC2\xA5 (U+00A5), which EUC-JP turns into "
                                      "another character; line 7 holds \xE2\x80\xBE (U+203E)"),
            std::string::npos)
      << check.out;
  const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
  EXPECT_EQ(fix.exitStatus, 3) << fix.out;
  EXPECT_EQ(snapshot(folder.path()), before);
  EXPECT_EQ(support::runTool(folder.path()).exitStatus, 0);
}

// --fix writes, for each encoding that the check converts, the copy with the expected bytes, and
// config.dat naming it; a copy that cannot be written whole is not left behind.
// A dictionary as its publisher ships it, compressed: --fix writes one file in one round, the
// text unpacked and converted as it needs, and dictsift then runs on it. Data that cannot be
// unpacked whole gets no file at all.
TEST(CheckTest, FixUnpacksWhatIsPublishedCompressed) {
  const std::string converted = dictionaryOf(entries(), false);
  const std::string published = dictionaryOf(entries(), true);
  struct Packed {
    const char* what;
    std::string gz;
    std::string copy;  // the file written, and what it holds; none where nothing is
    std::string holds;
  };
  const std::string whole = support::gzipped(published);
  const std::vector<Packed> cases{
      {"published, EUC-JP", whole, "edict.euc", converted},
      {"published, UTF-8", support::gzipped(inUtf8(published)), "edict.euc", converted},
      {"converted already", support::gzipped(converted), "edict", converted},
      {"cut short", whole.substr(0, whole.size() - 9), "", ""},
      {"two members", whole + whole, "", ""},
  };
  for (const Packed& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir folder;
    folder.write("edict.gz", c.gz);
    folder.write("config.dat", "edict.gz verbs.euc 0 1");
    const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"}, {}, {"LC_ALL=C"});
    EXPECT_EQ(folder.read("edict.gz"), c.gz);
    if (c.copy.empty()) {
      EXPECT_EQ(fix.exitStatus, 3) << fix.out;
      EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "edict.gz"}));
      continue;
    }
    EXPECT_EQ(fix.exitStatus, 0) << fix.out;
    EXPECT_NE(fix.out.find("Wrote " + c.copy + ": "), std::string::npos) << fix.out;
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"config-old.dat", "config.dat", c.copy, "edict.gz"}));
    EXPECT_EQ(folder.read(c.copy), c.holds);
    EXPECT_EQ(support::runTool(folder.path()).exitStatus, 0);
    EXPECT_NE(folder.read("verbs.euc").value_or(""), "");
  }
}

TEST(CheckTest, FixConvertsEachEncoding) {
  const std::string eucJp = dictionaryOf(entries(), false);
  const std::string utf8 = inUtf8(eucJp);
  // UTF-16 with its byte order mark, little- or big-endian, from the UTF-8 text.
  const auto inUtf16 = [&](bool little) {
    const std::string wide = iconvText(utf8, "UTF-8", "UTF-16").value_or("\xFE\xFF");
    // The converter's own byte order, told by its mark.
    const bool wideLittle = wide.starts_with("\xFF\xFE");
    std::string bytes = little ? "\xFF\xFE"s : "\xFE\xFF"s;
    for (std::size_t i = 2; i + 1 < wide.size(); i += 2) {
      bytes += little == wideLittle ? wide.substr(i, 2) : std::string{wide[i + 1], wide[i]};
    }
    return bytes;
  };
  // Lines that end in CR LF, the last one in nothing.
  const auto crLf = [](const std::string& text) {
    std::string bytes;
    for (const char byte : text.substr(0, text.size() - 1)) {
      bytes += byte == '\n' ? "\r\n"s : std::string(1, byte);
    }
    return bytes;
  };
  struct Encoded {
    const char* what;
    std::string dictionary;
    std::string copy;  // what the copy holds
  };
  const std::vector<Encoded> cases{
      {"UTF-8", utf8, eucJp},
      {"UTF-8 with its mark, CR LF, no last line feed", "\xEF\xBB\xBF" + crLf(utf8), crLf(eucJp)},
      {"EUC-JP after a UTF-8 byte order mark", "\xEF\xBB\xBF" + eucJp, eucJp},
      {"UTF-8 holding fullwidth yen signs", utf8 + "\xEF\xBF\xA5\xEF\xBF\xA5 /yen/\n",
       eucJp + "\xA1\xEF\xA1\xEF /yen/\n"},
      {"UTF-16, little-endian", inUtf16(true), eucJp},
      {"UTF-16, big-endian", inUtf16(false), eucJp},
  };
  for (const Encoded& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir byFix;
    byFix.write("dict.euc", c.dictionary);
    byFix.write("config.dat", "dict.euc verbs.euc 0 1");
    const support::ToolRun fix = support::runCheck(byFix.path(), {"--fix"}, {}, {"LC_ALL=C"});
    EXPECT_EQ(fix.exitStatus, 0) << fix.out;
    EXPECT_NE(fix.out.find("Wrote dict.converted.euc: "), std::string::npos) << fix.out;
    EXPECT_EQ(byFix.names(), (std::set<std::string>{"config-old.dat", "config.dat",
                                                    "dict.converted.euc", "dict.euc"}));
    EXPECT_EQ(byFix.read("dict.converted.euc"), c.copy);
    EXPECT_EQ(byFix.read("config.dat"), "dict.converted.euc verbs.euc 0 1");
    EXPECT_EQ(byFix.read("dict.euc"), c.dictionary);
  }

  // A copy that cannot be written whole (past the file-size limit) is removed: status 1.
  // The limit holds for what the check prints too, which is shorter.
  support::TempDir folder;
  std::string large;
  while (large.size() < 16384) large += utf8;
  folder.write("dict.euc", large);
  folder.write("config.dat", "dict.euc verbs.euc 0 1");
  const support::ToolRun cut =
      support::runCheck(folder.path(), {"--fix"}, {.fileSizeBytes = 4096}, {"LC_ALL=C"});
  EXPECT_EQ(cut.exitStatus, 1) << cut.out;
  std::string said = cut.out;
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_NE(said.find("Nothing was written: dict.converted.euc cannot be written whole: it would "
                      "pass the file-size limit that this shell sets"),
            std::string::npos)
      << cut.out;
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dict.euc"}));
  EXPECT_NE(cut.out.find("dictsift-check ends with status 1: a file could not be written"),
            std::string::npos)
      << cut.out;

  // With no copy to write, nothing is written, and the answer says why.
  struct Unwritten {
    std::string dictionary;
    int status;
    std::string said;
  };
  const std::vector<Unwritten> unwritten{
      {eucJp, 0, "Nothing to write: there is no mistake to mend.\n"},
      {"\x82\xA0 /x/\n\x82\xA2 /y/\n", 3,
       "Nothing was written: dictsift-check --fix mends none of the mistakes below."},
  };
  for (const Unwritten& u : unwritten) {
    folder.write("dict.euc", u.dictionary);
    const support::ToolRun none = support::runCheck(folder.path(), {"--fix"});
    EXPECT_EQ(none.exitStatus, u.status) << none.out;
    EXPECT_TRUE(none.out.starts_with(u.said)) << none.out;
    EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dict.euc"}));
  }

  // Text behind a UTF-16 mark that looks published gets one copy: the layout is told as the
  // text reads once converted.
  folder.write("dict.euc", "\xFF\xFE"s + dictionaryOf(entries(), true));
  const std::string utf16 = unwrapped(support::runCheck(folder.path()).out);
  EXPECT_EQ(utf16.find("writes a converted copy"), utf16.rfind("writes a converted copy")) << utf16;

  // A published dictionary in UTF-16 is converted in one copy, in one round, both ways at once.
  support::TempDir wide;
  wide.write("edict.txt",
             iconvText(inUtf8(dictionaryOf(entries(), true)), "UTF-8", "UTF-16").value_or(""));
  wide.write("config.dat", "edict.txt verbs.euc 0 1");
  const std::string told = unwrapped(support::runCheck(wide.path()).out);
  EXPECT_NE(told.find("edict.txt, read as UTF-16, is laid out as dictionaries are published"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("The copy named below reads it as UTF-16."), std::string::npos) << told;
  const support::ToolRun fixed = support::runCheck(wide.path(), {"--fix"});
  EXPECT_EQ(fixed.exitStatus, 0) << fixed.out;
  EXPECT_EQ(wide.names(),
            (std::set<std::string>{"config-old.dat", "config.dat", "edict.txt", "edict.txt.euc"}));
  EXPECT_EQ(wide.read("edict.txt.euc"), dictionaryOf(entries(), false));
  EXPECT_EQ(wide.read("config.dat"), "edict.txt.euc verbs.euc 0 1");
}

// config.dat keeps its mode, whatever the file-creation mask, and its owner and group, as does the
// old one kept beside it; a copy is its source's owner's; a file that holds the very copy is
// taken as it is only where no one else may write it.
TEST(CheckTest, FixKeepsWhoseFilesAreWhose) {
  const bool root = ::geteuid() == 0;
  if (!root) std::cerr << "[ note ] not root: the owners are not tried, only the modes\n";
  const mode_t mask = ::umask(022);
  struct Case {
    mode_t settingsMode;
    mode_t copyMode;   // of a file at edict.euc that holds the very copy
    bool theirs;       // config.dat and the dictionary belong to another user (uid 1000)
    const char* copy;  // the copy that config.dat then names
  };
  for (const Case& c :
       {Case{0600, 0644, false, "edict.euc"}, Case{0666, 0666, false, "edict-2.euc"},
        Case{0755, 0664, false, "edict-2.euc"}, Case{0644, 0644, true, "edict-2.euc"}}) {
    if (c.theirs && !root) continue;
    SCOPED_TRACE(std::to_string(c.settingsMode) + " " + std::to_string(c.copyMode) + " " + c.copy);
    support::TempDir folder;
    folder.write("config.dat", "edict verbs.euc 0 1");
    folder.write("edict", dictionaryOf(entries(), true));
    folder.write("edict.euc", dictionaryOf(entries(), false));
    ASSERT_EQ(::chmod((folder / "config.dat").c_str(), c.settingsMode), 0);
    ASSERT_EQ(::chmod((folder / "edict.euc").c_str(), c.copyMode), 0);
    if (c.theirs) {
      for (const char* name : {"config.dat", "edict", "edict.euc"}) {
        ASSERT_EQ(::chown((folder / name).c_str(), 1000, 1000), 0);
      }
    }
    const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
    EXPECT_EQ(fix.exitStatus, 0) << fix.out;
    EXPECT_EQ(folder.read("config.dat"), "edict"s.replace(0, 5, c.copy) + " verbs.euc 0 1");
    EXPECT_EQ(folder.read(c.copy), dictionaryOf(entries(), false));
    for (const char* name : {"config.dat", "config-old.dat"}) {
      struct stat status {};
      ASSERT_EQ(::stat((folder / name).c_str(), &status), 0) << name;
      EXPECT_EQ(status.st_mode & 07777, c.settingsMode) << name;
      EXPECT_EQ(status.st_uid, c.theirs ? 1000U : ::geteuid()) << name;
      EXPECT_EQ(status.st_gid, c.theirs ? 1000U : ::getegid()) << name;
    }
    struct stat copy {};
    ASSERT_EQ(::stat((folder / c.copy).c_str(), &copy), 0);
    EXPECT_EQ(copy.st_uid, c.theirs ? 1000U : ::geteuid());
  }
  ::umask(mask);
}

// A folder that takes new names but lets none go (append-only): the copy is made, config.dat
// cannot be put in place, and what could not be removed again is named, not said to be gone.
TEST(CheckTest, FixInAFolderThatLetsNothingGoSaysWhatIsLeft) {
  support::TempDir folder;
  folder.write("edict", dictionaryOf(entries(), true));
  folder.write("config.dat", "edict verbs.euc 0 1");
  const int fd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  const bool marked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (!marked) {
    ::close(fd);
    GTEST_SKIP() << "this file system or user cannot make a folder append-only";
  }
  const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
  const std::set<std::string> names = folder.names();
  flags &= ~FS_APPEND_FL;
  EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
  ::close(fd);
  EXPECT_EQ(fix.exitStatus, 1) << fix.out;
  std::string said = fix.out;  // its sentences, each on one line
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_NE(said.find("Wrote edict.euc"), std::string::npos) << said;
  EXPECT_NE(said.find("config.dat cannot be put in its place: the folder lets a file be made in "
                      "it, but not renamed or removed"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Left behind, since the folder does not let them be removed: "),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("config-old.dat. Remove them"), std::string::npos) << said;
  EXPECT_NE(said.find("what is left of it is named above"), std::string::npos) << said;
  EXPECT_EQ(said.find("none is left of it"), std::string::npos) << said;
  EXPECT_EQ(folder.read("config.dat"), "edict verbs.euc 0 1");
  for (const std::string& name : names) {
    if (name.starts_with(".")) {
      EXPECT_NE(said.find(name), std::string::npos) << name << " is not named: " << said;
    }
  }
}

// --fix writes its copy in the working folder, beside config.dat, wherever the dictionary is, and
// gives it no more permission than the dictionary has; a UTF-16 dictionary with a character that
// EUC-JP cannot hold gets no copy, and the line is named.
TEST(CheckTest, FixWritesBesideConfigDatWithTheSourcesPermissions) {
  support::TempDir top;
  fs::create_directory(top / "shared");
  fs::create_directory(top / "work");
  const std::string published = inUtf8(dictionaryOf(entries(), true));
  support::writeFile(top / "shared" / "edict", published);
  fs::permissions(top / "shared" / "edict", fs::perms::owner_read | fs::perms::owner_write);
  support::writeFile(top / "work" / "config.dat",
                     (top / "shared" / "edict").string() + " v.euc 0 1");
  const support::ToolRun fix = support::runCheck(top / "work", {"--fix"});
  EXPECT_EQ(fix.exitStatus, 0) << fix.out;
  EXPECT_EQ(support::readFile(top / "work" / "config.dat"), "edict.euc v.euc 0 1");
  EXPECT_EQ(support::readFile(top / "work" / "edict.euc"), dictionaryOf(entries(), false))
      << fix.out;
  EXPECT_EQ(fs::status(top / "work" / "edict.euc").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(top / "shared"), fs::directory_iterator()), 1);

  support::TempDir folder;
  const std::string utf16 =
      iconvText(inUtf8(dictionaryOf(entries(), false)) + "\xF0\x9F\x98\x80 /a face/\n", "UTF-8",
                "UTF-16")
          .value_or("");
  folder.write("dict.euc", utf16);
  folder.write("config.dat", "dict.euc out.euc 0 1");
  // A line that no copy holds is named before --fix tries: it writes nothing, and says why.
  const support::ToolRun stopped = support::runCheck(folder.path(), {"--fix"}, {}, {"LC_ALL=C"});
  EXPECT_EQ(stopped.exitStatus, 3) << stopped.out;
  const std::string said = unwrapped(stopped.out);
  EXPECT_NE(said.find("dictsift-check --fix writes no copy: 1 line cannot be converted into "
                      "EUC-JP, so a copy would not be whole: line 6 holds U+1F600"),
            std::string::npos)
      << stopped.out;
  EXPECT_EQ(folder.names(), (std::set<std::string>{"config.dat", "dict.euc"}));
}

// config.dat saved as config.dat.txt: --fix renames it, replacing nothing, and then mends what
// the settings it holds show, so that dictsift-check --fix && dictsift makes the list.
TEST(CheckTest, FixRenamesConfigDatSavedAsText) {
  for (const bool published : {false, true}) {
    SCOPED_TRACE(published ? "a published dictionary" : "a dictionary to read as it is");
    support::TempDir folder;
    folder.write("edict", dictionaryOf(entries(), published));
    folder.write("config.dat.txt", "edict verbs.euc 0 1");
    const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"});
    EXPECT_NE(fix.out.find("Renamed config.dat.txt to config.dat"), std::string::npos) << fix.out;
    EXPECT_EQ(folder.read(published ? "config-old.dat" : "config.dat"), "edict verbs.euc 0 1");
    EXPECT_EQ(fix.exitStatus, 0) << fix.out;
    const std::set<std::string> left =
        published ? std::set<std::string>{"config-old.dat", "config.dat", "edict", "edict.euc"}
                  : std::set<std::string>{"config.dat", "edict"};
    EXPECT_EQ(folder.names(), left);
    if (published) {
      EXPECT_EQ(folder.read("edict.euc"), dictionaryOf(entries(), false));
    }
    EXPECT_EQ(support::runTool(folder.path()).exitStatus, 0);
    EXPECT_EQ(folder.read("verbs.euc"), referenceRun("dict.euc verbs.euc 0 1", "").first);
  }
}

// SIGINT, SIGTERM or SIGHUP while --fix writes leaves no copy cut short: the copy is whole or
// not there at all, config.dat names it only once it is whole, nothing else is left, and the check
// ends by that signal where it came in time. The signals are aimed, by a run of each timed first,
// at the reading and at moments of the writing of a large dictionary; the test holds whichever
// moment they hit.
TEST(CheckTest, FixInterruptedLeavesNothingCutShort) {
  support::TempDir folder;
  std::string big;
  while (big.size() < (6u << 20)) big += inUtf8(dictionaryOf(entries(), false));
  const std::string settings = "dict.euc out.euc 0 1";
  const auto reset = [&] {
    for (const std::string& name : folder.names()) fs::remove(folder / name);
    folder.write("dict.euc", big);
    folder.write("config.dat", settings);
  };
  reset();
  const std::optional<std::string> whole = iconvText(big, "UTF-8", "EUC-JP");
  const auto timed = [&](const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    support::runCheck(folder.path(), arguments);
    return static_cast<unsigned>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
  };
  const unsigned reading = timed({});
  const unsigned fixing = std::max(timed({"--fix"}), reading);
  reset();
  const unsigned writing = fixing - reading;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const unsigned after : {reading / 2, reading + writing / 3, reading + 2 * writing / 3}) {
      SCOPED_TRACE("signal " + std::to_string(signal) + " after " + std::to_string(after) + " us");
      const support::ToolRun fix = support::runCheck(
          folder.path(), {"--fix"}, {.signal = signal, .signalAfterMicroseconds = after});
      if (fix.signal != 0) {
        EXPECT_EQ(fix.signal, signal);
      } else {
        EXPECT_EQ(fix.exitStatus, 0) << fix.out;
      }
      std::set<std::string> left{"config.dat", "dict.euc"};
      if (folder.names().contains("dict.converted.euc")) {
        EXPECT_TRUE(folder.read("dict.converted.euc") == whole) << "a copy cut short";
        left.insert("dict.converted.euc");
      }
      if (folder.names().contains("config-old.dat")) {
        EXPECT_EQ(folder.read("config-old.dat"), settings);
        left.insert("config-old.dat");
      }
      const std::optional<std::string> now = folder.read("config.dat");
      if (now != settings) {
        EXPECT_EQ(now, "dict.converted.euc out.euc 0 1");
        EXPECT_TRUE(left.contains("dict.converted.euc")) << "config.dat names no whole copy";
      }
      EXPECT_EQ(folder.names(), left);
      reset();
    }
  }
}

// --fix streams the copy: a dictionary that memory could not hold twice is converted whole
// under an address-space limit in which the plan of a rule that keeps few lines fits. Where the
// plan itself runs out (every line kept), --fix ends with status 2 and writes nothing.
TEST(CheckTest, FixStreamsTheCopyInBoundedMemory) {
  if (!support::kAddressSpaceLimitWorks) GTEST_SKIP() << "no address-space limit under ASan";
  support::TempDir folder;
  std::string big;
  for (int i = 0; i < 1000000; ++i) big += "k" + std::to_string(i) + " \xE3\x81\x82 /a/\n";
  folder.write("dict.euc", big);
  const support::ToolLimits limits{.addressSpaceBytes = 32ul << 20};
  folder.write("config.dat", "dict.euc out.euc 0 1");
  const support::ToolRun fix = support::runCheck(folder.path(), {"--fix"}, limits);
  EXPECT_EQ(fix.exitStatus, 3) << fix.out << fix.err;
  EXPECT_NE(fix.out.find("Wrote dict.converted.euc: 1,000,000 lines"), std::string::npos)
      << fix.out;
  EXPECT_EQ(folder.read("dict.converted.euc"), iconvText(big, "UTF-8", "EUC-JP"));

  support::TempDir everything;
  everything.write("dict.euc", big);
  everything.write("config.dat", "dict.euc out.euc 0 0");
  const support::ToolRun outOfMemory =
      support::runCheck(everything.path(), {"--fix"}, {.addressSpaceBytes = 24ul << 20});
  EXPECT_EQ(outOfMemory.exitStatus, 2) << outOfMemory.out << outOfMemory.err;
  EXPECT_EQ(everything.names(), (std::set<std::string>{"config.dat", "dict.euc"}));
}

}  // namespace
}  // namespace dictsift::e2e
