/*
 * Checks that judgeWrite foretells what opening a path for writing would do, and that sameFile
 * recognises one file under two names. Both work on a temporary folder holding a file, links, a
 * pipe and folders. The first test ends by listing the folder and reading the file back, which
 * shows that judging created and emptied nothing.
 */
#include "io/path_judgement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace dictsift {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

TEST(PathJudgement, JudgesAFileToWriteWithoutTouchingIt) {
  support::TempDir dir;
  dir.write("file", "bytes");
  fs::create_directory(dir / "folder");
  // The target is relative to the link's own folder and does not exist, so writing through the
  // link would create "made" there.
  fs::create_symlink("made", dir / "nowhere");
  fs::create_symlink("missing/made", dir / "into-missing");
  // A link to itself, which no lookup can resolve: ELOOP.
  fs::create_symlink("loop", dir / "loop");
  // A real open for writing would wait here until someone reads the pipe.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::string in = dir.path().string() + "/";
  struct Case {
    std::string path;
    WriteTarget target;
    // An errno value, 0 unless the target is Fails.
    int error;
  };
  // The last row needs the s suffix: it keeps the zero byte and the "x" after it, where a plain
  // literal would end at "new".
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
      {"", WriteTarget::Fails, ENOENT},
      {in + "new\0x"s, WriteTarget::Fails, EINVAL},
  };
  for (const Case& c : cases) {
    const WriteJudgement judgement = judgeWrite(c.path);
    EXPECT_EQ(judgement.target, c.target) << ::testing::PrintToString(c.path);
    EXPECT_EQ(judgement.error, c.error) << ::testing::PrintToString(c.path);
  }
  // This device can be opened, but each write to it fails with ENOSPC, so the target alone would
  // not tell.
  EXPECT_TRUE(judgeWrite("/dev/full").refusesWrites);
  EXPECT_FALSE(judgeWrite("/dev/null").refusesWrites);
  EXPECT_EQ(judgeWrite(in + "nowhere").linkTarget, in + "made");
  EXPECT_EQ(dir.names(),
            (std::set<std::string>{"file", "folder", "into-missing", "loop", "nowhere", "pipe"}));
  EXPECT_EQ(dir.read("file"), "bytes");
}

TEST(PathJudgement, SameFileByIdOrByResolvedName) {
  support::TempDir dir;
  dir.write("a", "x");
  fs::create_hard_link(dir / "a", dir / "hard");
  fs::create_directory(dir / "sub");
  const std::string in = dir.path().string() + "/";
  EXPECT_TRUE(sameFile(in + "a", in + "hard"));
  EXPECT_TRUE(sameFile(in + "a", in + "sub/../a"));
  // Neither name exists, so there is no file id to compare and the resolved names decide.
  EXPECT_TRUE(sameFile(in + "new", in + "./sub/../new"));
  EXPECT_FALSE(sameFile(in + "a", in + "new"));
  EXPECT_FALSE(sameFile(in + "new", in + "other"));
  EXPECT_FALSE(sameFile("", ""));
  // This folder keeps case: "a" is not found as "A", so names in other case are other files.
  EXPECT_FALSE(sameFile(in + "new", in + "NEW"));
  EXPECT_FALSE(sameFile(in + "A", in + "a"));
  EXPECT_FALSE(foldersIgnoreCaseByDefault());
}

}  // namespace
}  // namespace dictsift
