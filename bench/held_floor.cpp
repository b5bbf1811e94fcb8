// The floor for any tool that must hold the whole file before it writes, as dictsift must (its
// output may replace its input): reads the file named by its first argument into one block of
// ordinary heap memory, through a small buffer, then writes each line plus CR LF to the file
// named by its second argument, one write() per line, and does nothing else. Against the plain
// floor it shows what holding the file's bytes costs on the machine at hand.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "write_all.h"

using dictsift::bench::writeAll;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: held_floor INPUT OUTPUT\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY);
  struct stat status {};
  if (in < 0 || fstat(in, &status) != 0) return 1;
  const auto size = static_cast<std::size_t>(status.st_size);
  const auto held = std::make_unique_for_overwrite<char[]>(size + 1);
  constexpr std::size_t kStaging = std::size_t{64} << 10;
  const auto staging = std::make_unique_for_overwrite<char[]>(kStaging);
  std::size_t filled = 0;
  for (ssize_t got = 0; filled < size; filled += static_cast<std::size_t>(got)) {
    got = read(in, staging.get(), std::min(kStaging, size - filled));
    if (got <= 0) return 1;
    std::memcpy(held.get() + filled, staging.get(), static_cast<std::size_t>(got));
  }
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return 1;
  char line[4096 + 2];
  const char* p = held.get();
  const char* end = p + filled;
  while (p < end) {
    const auto* lf =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* stop = lf != nullptr ? lf : end;
    const auto length = static_cast<std::size_t>(stop - p);
    if (length <= 4096) {
      std::memcpy(line, p, length);
      line[length] = '\r';
      line[length + 1] = '\n';
      if (!writeAll(out, line, length + 2)) return 1;
    } else if (!writeAll(out, p, length) || !writeAll(out, "\r\n", 2)) {
      return 1;
    }
    p = stop + 1;
  }
  return close(out) != 0 ? 1 : 0;
}
