/*
 * Compares what DiskFolder says of a path with what Linux does, on real entries in a temporary
 * folder and on device files: what a write to it would meet, whether two paths name one file, and
 * what a path leads to. The tests make their own folders and share no entries. The last one also
 * changes state outside its folder's names, a file's append-only flag and the process's file-size
 * limit, and has to put both back before it goes on.
 */
#include "check/system/disk_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace dictsift {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(DiskFolder, JudgesAFileToWriteWithoutTouchingIt) {
  support::TempDir dir;
  dir.write("file", "bytes");
  fs::create_directory(dir / "folder");
  // The target does not exist but its folder does, so a write through the link would create
  // "made".
  fs::create_symlink("made", dir / "nowhere");
  // Here the folder of the target is missing too, so an open could not create the file and gives
  // ENOENT.
  fs::create_symlink("missing/made", dir / "into-missing");
  fs::create_symlink("loop", dir / "loop");
  // Nothing reads this pipe, so a judgement that opened it for writing in the usual way would hang
  // the test.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  // Paths are joined as strings, so that trailing slashes, dots and a zero byte reach DiskFolder
  // as written.
  const std::string in = dir.path().string() + "/";
  struct Case {
    std::string path;
    WriteTarget target;
    int error;
  };
  // A trailing slash asks for a folder, so "new/" gives EISDIR although nothing is there. The
  // standard streams are expected under several spellings, with doubled slashes and "." parts. The
  // name with a zero byte must give EINVAL: a C call would stop at that byte and judge "new"
  // instead.
  const std::vector<Case> cases{
      {in + "new", WriteTarget::Created, 0},
      {in + "file", WriteTarget::Emptied, 0},
      {in + "folder", WriteTarget::Fails, EISDIR},
      {in + "folder/", WriteTarget::Fails, EISDIR},
      {in + "new/", WriteTarget::Fails, EISDIR},
      {in + "missing/new", WriteTarget::Fails, ENOENT},
      {in + "file/new", WriteTarget::Fails, ENOTDIR},
      {in + "nowhere", WriteTarget::Created, 0},
      {in + "into-missing", WriteTarget::Fails, ENOENT},
      {in + "loop", WriteTarget::Fails, ELOOP},
      {in + "pipe", WriteTarget::NamedPipe, 0},
      {"/dev/null", WriteTarget::Device, 0},
      {"/dev/stdout", WriteTarget::StandardStream, 0},
      {"/dev//./stdout", WriteTarget::StandardStream, 0},
      {"/proc/thread-self/fd/2", WriteTarget::StandardStream, 0},
      {"/dev/stdin", WriteTarget::StandardInput, 0},
      {"/proc/self/fd/./0", WriteTarget::StandardInput, 0},
      {"", WriteTarget::Fails, ENOENT},
      {in + "new\0x"s, WriteTarget::Fails, EINVAL},
  };
  for (const Case& c : cases) {
    const WriteJudgement judgement = DiskFolder().judgeWrite(c.path);
    EXPECT_EQ(judgement.target, c.target) << ::testing::PrintToString(c.path);
    EXPECT_EQ(judgement.error, c.error) << ::testing::PrintToString(c.path);
  }
  // /dev/full opens like other devices and fails only when written to, so the target alone would
  // not show it.
  EXPECT_TRUE(DiskFolder().judgeWrite("/dev/full").refusesWrites);
  EXPECT_FALSE(DiskFolder().judgeWrite("/dev/null").refusesWrites);
  // The link holds the relative name "made", which is resolved against the link's own folder.
  EXPECT_EQ(DiskFolder().judgeWrite(in + "nowhere").linkTarget, in + "made");
  // Neither "new" nor "made" is listed and "file" keeps its bytes, so judging created and emptied
  // nothing.
  EXPECT_EQ(dir.names(),
            (std::set<std::string>{"file", "folder", "into-missing", "loop", "nowhere", "pipe"}));
  EXPECT_EQ(dir.read("file"), "bytes");
}

TEST(DiskFolder, SameFileByIdOrByResolvedName) {
  support::TempDir dir;
  dir.write("a", "x");
  fs::create_hard_link(dir / "a", dir / "hard");
  fs::create_directory(dir / "sub");
  const std::string in = dir.path().string() + "/";
  // Two hard links have different resolved names, so only the file's identity can match them.
  EXPECT_TRUE(DiskFolder().sameFile(in + "a", in + "hard"));
  EXPECT_TRUE(DiskFolder().sameFile(in + "a", in + "sub/../a"));
  // "new" does not exist and has no identity to compare; both spellings have to resolve to the
  // same name.
  EXPECT_TRUE(DiskFolder().sameFile(in + "new", in + "./sub/../new"));
  EXPECT_FALSE(DiskFolder().sameFile(in + "a", in + "new"));
  EXPECT_FALSE(DiskFolder().sameFile(in + "new", in + "other"));
  // Equal strings are not enough: an empty path names no file.
  EXPECT_FALSE(DiskFolder().sameFile("", ""));
  // This folder keeps case: "a" is not found as "A", so names in other case are other files.
  EXPECT_FALSE(DiskFolder().sameFile(in + "new", in + "NEW"));
  EXPECT_FALSE(DiskFolder().sameFile(in + "A", in + "a"));
  EXPECT_FALSE(foldersIgnoreCaseByDefault());
}

// What a path leads to, by its kind, and a size for a regular file alone.
TEST(DiskFolder, TellsWhatAPathLeadsTo) {
  support::TempDir dir;
  const std::string in = dir.path().string() + "/";
  dir.write("file", "four");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((in + "pipe").c_str(), 0600), 0);
  fs::create_symlink("file", dir / "link");
  struct Case {
    std::string path;
    PathKind kind;
    std::uint64_t size;
    bool linked;
  };
  // The link is described by what it leads to, kind File and the 4 bytes of "four", with linked
  // telling it apart. A missing path is an answer of its own, None with size 0.
  for (const Case& c :
       {Case{in + "file", PathKind::File, 4, false},
        Case{in + "folder", PathKind::Folder, 0, false},
        Case{in + "pipe", PathKind::NamedPipe, 0, false},
        Case{"/dev/null", PathKind::Device, 0, false}, Case{in + "link", PathKind::File, 4, true},
        Case{in + "none", PathKind::None, 0, false}}) {
    const PathFacts facts = DiskFolder().factsOf(c.path);
    EXPECT_EQ(facts.kind, c.kind) << c.path;
    EXPECT_EQ(facts.size, c.size) << c.path;
    EXPECT_EQ(facts.linked, c.linked) << c.path;
  }
}

// Whether someone but the user may change a file: its group or everyone may write it, or another
// user owns it (which only root can make here).
TEST(DiskFolder, TellsAFileOthersMayWrite) {
  support::TempDir dir;
  const std::string in = dir.path().string() + "/";
  struct Case {
    const char* name;
    mode_t mode;
    bool othersMayWrite;
  };
  for (const Case& c :
       {Case{"own", 0644, false}, Case{"private", 0600, false}, Case{"group", 0664, true},
        Case{"everyone", 0666, true}, Case{"locked", 0444, false}}) {
    dir.write(c.name, "x");
    // Set outright, since the mode a new file gets depends on the umask.
    ASSERT_EQ(::chmod((in + c.name).c_str(), c.mode), 0);
    EXPECT_EQ(DiskFolder().factsOf(in + c.name).othersMayWrite, c.othersMayWrite) << c.name;
  }
  // Other users cannot give a file away, so this part is passed over for them.
  if (::geteuid() == 0) {
    dir.write("theirs", "x");
    ASSERT_EQ(::chown((in + "theirs").c_str(), 1000, 1000), 0);
    // With 0600 neither group nor everyone may write, so only the foreign owner can make the
    // answer true.
    ASSERT_EQ(::chmod((in + "theirs").c_str(), 0600), 0);
    EXPECT_TRUE(DiskFolder().factsOf(in + "theirs").othersMayWrite);
  }
}

// Two entries whose names differ only in case, one a link to the other or both names of one file,
// do not make a folder that keeps case look as if it ignored it.
TEST(DiskFolder, LinksInOtherCaseDoNotFoldCase) {
  // Looking up "notes" as "NOTES" succeeds here in both rounds and leads to the same file, which a
  // probe for ignored case could take for folding.
  for (const bool hard : {false, true}) {
    support::TempDir dir;
    dir.write("notes", "x");
    if (hard) {
      fs::create_hard_link(dir / "notes", dir / "NOTES");
    } else {
      fs::create_symlink("notes", dir / "NOTES");
    }
    const std::string in = dir.path().string() + "/";
    // Neither name exists, so the answer hangs on whether the folder is held to ignore case.
    EXPECT_FALSE(DiskFolder().sameFile(in + "Report.euc", in + "report.euc")) << hard;
  }
}

// A write that the system would refuse at the open or past a size: a file that may only be added
// to cannot be emptied, /dev/tty fails without a terminal that controls the process, and a
// regular file carries the process's file-size limit.
TEST(DiskFolder, ForeseesWhatTheOpenAndTheSizeLimitRefuse) {
  support::TempDir dir;
  dir.write("log", "kept");
  const std::string log = (dir / "log").string();
  const int fd = ::open(log.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  // The comma expression adds the flag to those just read and then sets them. This needs a
  // privilege and a file system that knows the flag; without either, marked is false and the block
  // is skipped.
  const bool marked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (marked) {
    const WriteJudgement judgement = DiskFolder().judgeWrite(log);
    // The flag comes off before the results are checked, because an append-only file cannot be
    // deleted and the temporary folder could not be cleared.
    flags &= ~FS_APPEND_FL;
    EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    EXPECT_EQ(judgement.target, WriteTarget::Fails);
    EXPECT_EQ(judgement.error, EPERM);
  }
  ::close(fd);
  EXPECT_EQ(DiskFolder().judgeWrite(log).target, WriteTarget::Emptied);

  // The test tries the open itself and expects the same outcome, so it holds with or without a
  // terminal. O_NOCTTY keeps the open from giving the process a controlling terminal.
  const int terminal = ::open("/dev/tty", O_WRONLY | O_NOCTTY);
  // errno is kept at once, before a later call can change it.
  const int noTerminal = terminal < 0 ? errno : 0;
  if (terminal >= 0) ::close(terminal);
  EXPECT_EQ(DiskFolder().judgeWrite("/dev/tty").target,
            noTerminal == 0 ? WriteTarget::Device : WriteTarget::Fails);
  EXPECT_EQ(DiskFolder().judgeWrite("/dev/tty").error, noTerminal);

  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(DiskFolder().judgeWrite(log).sizeLimit,
            before.rlim_cur == RLIM_INFINITY ? kNoSizeLimit : before.rlim_cur);
  rlimit lowered = before;
  // Only the soft limit is lowered; an unprivileged process could not raise a lowered hard limit
  // again.
  lowered.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  // The answers are stored and checked only after the limit is back, since output written to a
  // file past 4096 bytes would meanwhile end the process with SIGXFSZ.
  const std::uint64_t emptied = DiskFolder().judgeWrite(log).sizeLimit;
  const std::uint64_t created = DiskFolder().judgeWrite((dir / "new").string()).sizeLimit;
  const std::uint64_t device = DiskFolder().judgeWrite("/dev/null").sizeLimit;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(emptied, 4096u);
  EXPECT_EQ(created, 4096u);
  // The limit holds for regular files only, so a device reports none even while it is lowered.
  EXPECT_EQ(device, kNoSizeLimit);
}

}  // namespace
}  // namespace dictsift
