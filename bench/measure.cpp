// Runs a command and prints its wall time in seconds and its peak resident set in KiB:
//   measure [-C DIR] [-o FILE] -- COMMAND ARGS...
// -C runs the command in DIR; -o sends its standard output to FILE. Exits with the command's
// exit status.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const char* dir = nullptr;
  const char* out = nullptr;
  int first = 1;
  for (; first < argc && std::strcmp(argv[first], "--") != 0; first += 2) {
    if (first + 1 >= argc) return 64;
    if (std::strcmp(argv[first], "-C") == 0) dir = argv[first + 1];
    if (std::strcmp(argv[first], "-o") == 0) out = argv[first + 1];
  }
  if (first + 1 >= argc) {
    std::fprintf(stderr, "usage: measure [-C DIR] [-o FILE] -- COMMAND ARGS...\n");
    return 64;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    if (dir != nullptr && chdir(dir) != 0) _exit(126);
    if (out != nullptr) {
      const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
    }
    execvp(argv[first + 1], argv + first + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) < 0) return 70;
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::printf("%.4f %ld\n", wall.count(), usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
