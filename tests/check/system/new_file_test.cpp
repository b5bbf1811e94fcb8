#include "check/system/new_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "check/system/temporary_names.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Every way a new file may take to its name, the system's best first, then each fallback alone.
struct Way {
  const char* what;
  NewFileWays ways;
};
const std::vector<Way>& everyWay() {
  static const std::vector<Way> kWays{
      {"a file with no name, linked in", {true, true, true}},
      {"a temporary renamed without replacing", {false, true, true}},
      {"a temporary linked", {false, false, true}},
      {"the final name reserved, then renamed over", {false, false, false}},
  };
  return kWays;
}

// Makes a file through one way, with something done between its start and its end.
NewFileError makeFile(const NewFileWays& ways, const std::string& name, const std::string& bytes,
                      const std::function<void()>& meanwhile = {}) {
  const WorkFolder folder = openWorkFolder();
  NewFile made;
  if (NewFileError error = startNewFile(folder, name, 0640, made, ways)) return error;
  if (NewFileError error = writeNewFile(made, bytes)) return error;
  if (meanwhile) meanwhile();
  return finishNewFile(made);
}

// Whole under its name, with no more permission than asked, and nothing else left in the folder.
TEST(NewFile, IsNamedOnlyWhole) {
  for (const Way& way : everyWay()) {
    SCOPED_TRACE(way.what);
    support::TempDir folder;
    const support::EnteredFolder entered(folder.path());
    std::set<std::string> namesWhileWritten;
    const NewFileError error =
        makeFile(way.ways, "copy.euc", "line\n", [&] { namesWhileWritten = folder.names(); });
    ASSERT_FALSE(error) << error.error;
    EXPECT_EQ(namesWhileWritten.count("copy.euc"), 0u) << "named before it was whole";
    EXPECT_EQ(folder.names(), std::set<std::string>{"copy.euc"});
    EXPECT_EQ(folder.read("copy.euc"), "line\n");
    struct stat status {};
    ASSERT_EQ(stat("copy.euc", &status), 0);
    EXPECT_EQ(status.st_mode & 0137, 0u) << std::oct << status.st_mode;
  }
}

// A name that something takes after the start, a file or a link that leads nowhere, is left as
// it is, whatever the way; nothing is written through a link, and nothing else is left.
TEST(NewFile, NeverReplacesWhatTakesTheNameMeanwhile) {
  for (const Way& way : everyWay()) {
    for (const bool link : {false, true}) {
      SCOPED_TRACE(std::string(way.what) + (link ? ", a link planted" : ", a file planted"));
      support::TempDir folder;
      const support::EnteredFolder entered(folder.path());
      const NewFileError error = makeFile(way.ways, "copy.euc", "converted\n", [&] {
        if (link) {
          fs::create_symlink("elsewhere.euc", "copy.euc");
        } else {
          folder.write("copy.euc", "taken\n");
        }
      });
      EXPECT_EQ(error.step, NewFileStep::Name);
      EXPECT_EQ(error.error, EEXIST);
      if (link) {
        EXPECT_EQ(fs::read_symlink("copy.euc"), "elsewhere.euc");
        EXPECT_FALSE(fs::exists("elsewhere.euc"));
      } else {
        EXPECT_EQ(folder.read("copy.euc"), "taken\n");
      }
      EXPECT_EQ(folder.names().size(), 1u);
    }
  }
}

// On the reservation way, a file put in place of the temporary while it was written is another's:
// it is left as it is, the reservation goes, and the name stays free.
TEST(NewFile, LeavesAFilePutInPlaceOfItsTemporary) {
  support::TempDir folder;
  const support::EnteredFolder entered(folder.path());
  std::string temporary;
  const NewFileError error = makeFile({false, false, false}, "copy.euc", "converted\n", [&] {
    for (const std::string& name : folder.names()) {
      if (name.starts_with(".dictsift-")) temporary = name;
    }
    folder.write("planted", "theirs\n");
    fs::rename("planted", temporary);
  });
  ASSERT_FALSE(temporary.empty());
  EXPECT_EQ(error.step, NewFileStep::Name);
  EXPECT_EQ(error.error, EEXIST);
  EXPECT_EQ(folder.names(), std::set<std::string>{temporary});
  EXPECT_EQ(folder.read(temporary), "theirs\n");
}

TEST(NewFile, RefusesANameTakenAtTheStart) {
  support::TempDir folder;
  const support::EnteredFolder entered(folder.path());
  fs::create_symlink("nowhere", "dangling.euc");
  folder.write("file.euc", "x");
  const WorkFolder work = openWorkFolder();
  // A name taken, even by a link that leads nowhere; and what names no file of the folder itself.
  struct Case {
    std::string name;
    int error;
  };
  const std::vector<Case> cases{
      {"dangling.euc", EEXIST},
      {"file.euc", EEXIST},
      {"a/b", EINVAL},
      {".", EINVAL},
      {"..", EINVAL},
      {"a\0b"s, EINVAL},
      {"", ENOENT},
      {std::string(300, 'n'), ENAMETOOLONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.name));
    NewFile made;
    const NewFileError error = startNewFile(work, c.name, 0644, made);
    EXPECT_EQ(error.step, NewFileStep::Create);
    EXPECT_EQ(error.error, c.error);
  }
  EXPECT_EQ(makeLink(work, "file.euc", "a\0b"s), EINVAL);
  EXPECT_EQ(makeLink(work, "a\0b"s, "link.euc"), EINVAL);
  EXPECT_EQ(renameWithoutReplacing(work, "file.euc", "a\0b"s), EINVAL);
  EXPECT_EQ(folder.names(), (std::set<std::string>{"dangling.euc", "file.euc"}));
}

// Where the process may open no more files, a new file fails at its start, and leaves nothing.
TEST(NewFile, FailsWhereNoDescriptorIsFree) {
  for (const Way& way : everyWay()) {
    SCOPED_TRACE(way.what);
    support::TempDir folder;
    const support::EnteredFolder entered(folder.path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const WorkFolder work = openWorkFolder();
      const int next = ::dup(0);
      ::close(next);
      // Every descriptor below the one that would be next is taken; that one is not allowed.
      const rlimit limit{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
      if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(100);
      NewFile made;
      const NewFileError error = startNewFile(work, "copy.euc", 0644, made, way.ways);
      _exit(error.step == NewFileStep::Create && error.error == EMFILE ? 0 : 101);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
    EXPECT_TRUE(folder.names().empty());
  }
}

// A file dropped, or one whose maker goes, leaves nothing behind.
TEST(NewFile, AnUnfinishedFileLeavesNothing) {
  for (const Way& way : everyWay()) {
    SCOPED_TRACE(way.what);
    support::TempDir folder;
    const support::EnteredFolder entered(folder.path());
    {
      const WorkFolder work = openWorkFolder();
      NewFile made;
      ASSERT_FALSE(startNewFile(work, "copy.euc", 0644, made, way.ways));
      ASSERT_FALSE(writeNewFile(made, "half"));
    }
    EXPECT_TRUE(folder.names().empty());
  }
}

// SIGINT, SIGTERM or SIGHUP while a file is made removes it, then ends the process by that
// signal.
TEST(NewFile, ASignalRemovesTheUnfinishedFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const Way& way : everyWay()) {
      SCOPED_TRACE(std::string(way.what) + ", signal " + std::to_string(signal));
      support::TempDir folder;
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(100);
        removeUnfinishedFilesOnSignals();
        const WorkFolder work = openWorkFolder();
        NewFile made;
        if (startNewFile(work, "copy.euc", 0644, made, way.ways)) _exit(101);
        if (writeNewFile(made, "half")) _exit(102);
        raise(signal);
        _exit(103);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
      EXPECT_EQ(WTERMSIG(status), signal);
      EXPECT_TRUE(folder.names().empty());
    }
  }
}

// config.dat's new text takes its place only while config.dat is still the file that was read
// and holds the bytes that were read, on every way of naming a file.
TEST(NewFile, ReplacesOnlyTheFileExpected) {
  struct Meanwhile {
    const char* what;
    std::function<void(const support::TempDir&)> change;
    std::string left;  // config.dat after the replace, "new" where it took place
  };
  const std::vector<Meanwhile> cases{
      {"config.dat as it was read", [](const support::TempDir&) {}, "new"},
      {"another file renamed over it",
       [](const support::TempDir& folder) {
         folder.write("other", "changed");
         fs::rename(folder / "other", folder / "config.dat");
       },
       "changed"},
      {"its bytes changed in place",
       [](const support::TempDir& folder) {
         std::FILE* file = std::fopen((folder / "config.dat").c_str(), "r+");
         std::fputs("OLD", file);
         std::fclose(file);
       },
       "OLD"},
      {"a line added to it",
       [](const support::TempDir& folder) {
         std::FILE* file = std::fopen((folder / "config.dat").c_str(), "a");
         std::fputs("\n# mine", file);
         std::fclose(file);
       },
       "old\n# mine"},
      {"cut short",
       [](const support::TempDir& folder) { fs::resize_file(folder / "config.dat", 1); }, "o"},
  };
  for (const Way& way : everyWay()) {
    for (const Meanwhile& c : cases) {
      SCOPED_TRACE(std::string(way.what) + ": " + c.what);
      support::TempDir folder;
      const support::EnteredFolder entered(folder.path());
      folder.write("config.dat", "old");
      const WorkFolder work = openWorkFolder();
      const OpenedFile opened = openForReading("config.dat");
      FileId read;
      ASSERT_TRUE(identityOf(opened.file, read));
      NewFile made;
      NewFileWays ways = way.ways;
      ways.replaces = true;
      ASSERT_FALSE(startNewFile(work, "config.dat", 0644, made, ways));
      ASSERT_FALSE(writeNewFile(made, "new"));
      c.change(folder);
      const NewFileError error = replaceWithNewFile(made, {read, "old"});
      EXPECT_EQ(error.error, c.left == "new" ? 0 : EEXIST);
      EXPECT_EQ(folder.read("config.dat"), c.left);
      EXPECT_EQ(folder.names(), std::set<std::string>{"config.dat"});
    }
  }
}

// A file made and then not wanted goes only while it is still the one made.
TEST(NewFile, RemovesOnlyTheFileItMade) {
  support::TempDir folder;
  const support::EnteredFolder entered(folder.path());
  const WorkFolder work = openWorkFolder();
  ASSERT_FALSE(makeFile({}, "config-old.dat", "old"));
  FileId made;
  ASSERT_TRUE(identityAt(work, "config-old.dat", made));
  folder.write("other", "mine");
  fs::rename(folder / "other", folder / "config-old.dat");
  removeIfStill(work, "config-old.dat", made);
  EXPECT_EQ(folder.read("config-old.dat"), "mine");
  ASSERT_TRUE(identityAt(work, "config-old.dat", made));
  removeIfStill(work, "config-old.dat", made);
  EXPECT_TRUE(folder.names().empty());
}

// A temporary's name records the process that made it and the name it is for, where that fits.
TEST(NewFile, ATemporaryNameRecordsItsProcessAndName) {
  EXPECT_EQ(temporaryNameFor(".", 42, 7, 0, "edict.euc"), ".dictsift-42-7-0-edict.euc.part");
  const std::string longest(300, 'n');
  EXPECT_EQ(temporaryNameFor(".", 42, 7, 1, longest), ".dictsift-42-7-1.part");
  struct Case {
    std::string entry;
    std::optional<unsigned long> process;
    std::string name;
  };
  for (const Case& c : std::vector<Case>{
           {".dictsift-42-7-0-edict.euc.part", 42, "edict.euc"},
           {".dictsift-42-7-0-my-dict-2.euc.part", 42, "my-dict-2.euc"},
           {".dictsift-42-7-1.part", 42, ""},
           {temporaryNameFor(".", 4294967295UL, 0, 0, "config-old.dat"), 4294967295UL,
            "config-old.dat"},
           {".dictsift-42-7.part", std::nullopt, ""},
           {".dictsift-42-7-0-.part", std::nullopt, ""},
           {".dictsift-x-7-0-a.part", std::nullopt, ""},
           {".dictsift-42-7-0-a.partial", std::nullopt, ""},
           {"dictsift-42-7-0-a.part", std::nullopt, ""},
           {".dictsift-12345678901-7-0-a.part", std::nullopt, ""},
       }) {
    const std::optional<TemporaryOf> of = temporaryOf(".", c.entry);
    EXPECT_EQ(of ? std::optional<unsigned long>(of->process) : std::nullopt, c.process) << c.entry;
    if (of) {
      EXPECT_EQ(of->name, c.name) << c.entry;
    }
  }
}

// What a --fix ended by SIGKILL left: its temporary, and the empty reservation it records on a
// file system without links, go; what another process may still be making, a reservation that
// holds bytes, a link, and names of other forms stay.
TEST(NewFile, RemovesWhatAKilledFixLeft) {
  support::TempDir folder;
  const support::EnteredFolder entered(folder.path());
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const auto dead = static_cast<unsigned long>(child);
  const auto alive = static_cast<unsigned long>(::getppid());
  const std::string killed = temporaryNameFor(".", dead, 0, 0, "edict.euc");
  const std::string killedLater = temporaryNameFor(".", dead, 1, 0, "config-old.dat");
  const std::string running = temporaryNameFor(".", alive, 0, 0, "other.euc");
  const std::string linked = temporaryNameFor(".", dead, 2, 0, "x.euc");
  folder.write(killed, "the whole copy\n");
  folder.write("edict.euc", "");
  folder.write(killedLater, "edict verbs.euc 0 1\n");
  folder.write("config-old.dat", "the user's own\n");
  folder.write(running, "being written\n");
  folder.write("other.euc", "");
  fs::create_symlink("elsewhere", linked);
  folder.write("x.euc", "");
  folder.write(".dictsift-notes.part", "mine\n");
  // A file that replaces another records no name: config.dat, empty, is the user's.
  const std::string replacing = temporaryNameFor(".", dead, 3, 0, "");
  folder.write(replacing, "edict.euc verbs.euc 0 1\n");
  folder.write("config.dat", "");
  const std::vector<std::string> removed = removeLeftovers(openWorkFolder());
  EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
            (std::set<std::string>{killed, "edict.euc", killedLater, replacing}));
  EXPECT_EQ(folder.names(),
            (std::set<std::string>{"config-old.dat", "config.dat", running, "other.euc", linked,
                                   "x.euc", ".dictsift-notes.part"}));
  EXPECT_EQ(folder.read("config-old.dat"), "the user's own\n");
}

TEST(NewFile, LinksAndRenamesReplaceNothing) {
  support::TempDir folder;
  const support::EnteredFolder entered(folder.path());
  folder.write("a", "a");
  folder.write("b", "b");
  const WorkFolder work = openWorkFolder();
  EXPECT_EQ(makeLink(work, "a", "b"), EEXIST);
  EXPECT_EQ(renameWithoutReplacing(work, "a", "b"), EEXIST);
  EXPECT_EQ(folder.read("b"), "b");
  EXPECT_EQ(makeLink(work, "a", "link"), 0);
  EXPECT_EQ(fs::read_symlink("link"), "a");
  EXPECT_EQ(renameWithoutReplacing(work, "a", "c"), 0);
  EXPECT_EQ(folder.names(), (std::set<std::string>{"b", "c", "link"}));
}

}  // namespace
}  // namespace dictsift
