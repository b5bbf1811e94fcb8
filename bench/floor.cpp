// The floor for any tool that hands every output line to the operating system on its own:
// reads the file named by its first argument and writes each line plus CR LF to the file named
// by its second argument, one write() per line, and does nothing else.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "write_all.h"

using dictsift::bench::writeAll;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: floor INPUT OUTPUT\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) return 1;
  std::vector<char> chunk(1 << 18);
  std::string line;
  ssize_t got = 0;
  while ((got = read(in, chunk.data(), chunk.size())) > 0) {
    const char* p = chunk.data();
    const char* end = p + got;
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      line.append(p, static_cast<const char*>(lf));
      line += "\r\n";
      if (!writeAll(out, line.data(), line.size())) return 1;
      line.clear();
      p = static_cast<const char*>(lf) + 1;
    }
    line.append(p, end);
  }
  if (!line.empty()) {
    line += "\r\n";
    if (!writeAll(out, line.data(), line.size())) return 1;
  }
  return got < 0 || close(out) != 0 ? 1 : 0;
}
