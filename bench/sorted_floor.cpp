// The floor for any tool that must hold the whole file and order its lines before it writes
// them: the held floor, and between reading and writing, the lines put in a stable order by a
// field with std::sort on {8-byte key prefix, key, line, input position}. The field is the
// first of the line (up to its first space), or with a third argument "gloss", the rest of the
// line after its second space, which shares long beginnings from line to line as glosses do.
// No line is parsed and nothing is selected: against dictsift ordering everything, it shows what
// ordering alone costs on the machine at hand.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "write_all.h"

using dictsift::bench::writeAll;

namespace {

struct Line {
  std::uint64_t prefix;
  std::string_view key;
  std::string_view line;
  std::uint64_t position;
};

std::uint64_t prefixOf(std::string_view key) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return prefix;
}

std::string_view keyOf(std::string_view line, bool gloss) {
  const std::size_t first = line.find(' ');
  if (!gloss) return line.substr(0, first);
  if (first == std::string_view::npos) return {};
  const std::size_t second = line.find(' ', first + 1);
  return second == std::string_view::npos ? std::string_view{} : line.substr(second + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: sorted_floor INPUT OUTPUT [gloss]\n");
    return 2;
  }
  const bool gloss = argc == 4 && std::string_view(argv[3]) == "gloss";
  const int in = open(argv[1], O_RDONLY);
  struct stat status {};
  if (in < 0 || fstat(in, &status) != 0) return 1;
  const auto size = static_cast<std::size_t>(status.st_size);
  const auto held = std::make_unique_for_overwrite<char[]>(size + 1);
  std::size_t filled = 0;
  for (ssize_t got = 0; filled < size; filled += static_cast<std::size_t>(got)) {
    got =
        read(in, held.get() + filled, std::min<std::size_t>(std::size_t{64} << 10, size - filled));
    if (got <= 0) return 1;
  }
  std::vector<Line> lines;
  for (std::string_view rest(held.get(), filled); !rest.empty();) {
    const std::size_t lf = rest.find('\n');
    const std::string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    const std::string_view key = keyOf(line, gloss);
    lines.push_back({prefixOf(key), key, line, lines.size()});
  }
  std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (const int order = a.key.compare(b.key); order != 0) return order < 0;
    return a.position < b.position;
  });
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return 1;
  char staged[4096 + 2];
  for (const Line& l : lines) {
    if (l.line.size() <= 4096) {
      std::memcpy(staged, l.line.data(), l.line.size());
      staged[l.line.size()] = '\r';
      staged[l.line.size() + 1] = '\n';
      if (!writeAll(out, staged, l.line.size() + 2)) return 1;
    } else if (!writeAll(out, l.line.data(), l.line.size()) || !writeAll(out, "\r\n", 2)) {
      return 1;
    }
  }
  return close(out) != 0 ? 1 : 0;
}
