#include "io/file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace dictsift {
namespace {

// A named pipe left unread leaves a writer that waits on it as it was: still waiting, and then
// writing whole to the reader it waited for. Opening the pipe to look at it would release the
// writer into a pipe that is closed at once: its lines lost, or the writer ended by SIGPIPE.
TEST(File, ANamedPipeLeftUnreadLeavesItsWriterWaiting) {
  support::TempDir dir;
  const std::string pipe = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    _exit(fd >= 0 && ::write(fd, "lines\n", 6) == 6 ? 0 : 1);
  }
  // Time for the writer to reach its open, and for a writer let in to write and go.
  const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
  pause();
  const OpenedFile opened = openForReadingUnlessSpecial(pipe);
  EXPECT_FALSE(opened.file);
  EXPECT_EQ(opened.error, 0);
  EXPECT_EQ(opened.special, SpecialFile::NamedPipe);
  pause();
  int status = 0;
  EXPECT_EQ(::waitpid(writer, &status, WNOHANG), 0) << "the writer no longer waits";

  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  pollfd ready{reader, POLLIN, 0};
  std::string got(16, '\0');
  const ssize_t count = ::poll(&ready, 1, 10000) == 1 ? ::read(reader, got.data(), got.size()) : 0;
  ::close(reader);
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(got.substr(0, count > 0 ? static_cast<std::size_t>(count) : 0), "lines\n");
}

}  // namespace
}  // namespace dictsift
