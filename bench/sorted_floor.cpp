// The floor for any tool that must hold the whole file and order its lines before it writes
// them: the held floor, and between reading and writing, the lines put in a stable order by a
// field with std::sort on {8-byte key prefix, key, line, input position}. The field is the
// first of the line (up to its first space); with a third argument "reading", what lies between
// the line's first lenticular brackets, or the first field where it has none; with "gloss", the
// rest of the line after its second space, which shares long beginnings from line to line as
// glosses do. With a fourth argument "keysort", the lines are ordered by dictsift's own key sort
// rather than std::sort. No line is parsed and nothing is selected: against dictsift ordering
// everything, it shows what ordering alone costs on the machine at hand.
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

#include "index/entry_index.h"
#include "index/key_sort.h"
#include "write_all.h"

using dictsift::bench::writeAll;

namespace {

using Line = dictsift::KeptEntry;
enum class Field { First, Reading, Gloss };

std::string_view keyOf(std::string_view line, Field field) {
  const std::size_t first = line.find(' ');
  if (field == Field::First) return line.substr(0, first);
  if (field == Field::Reading) {
    const std::size_t open = line.find("\xA1\xDA");
    if (open == std::string_view::npos) return line.substr(0, first);
    const std::size_t close = line.find("\xA1\xDB", open + 2);
    return line.substr(open + 2, close == std::string_view::npos ? close : close - open - 2);
  }
  if (first == std::string_view::npos) return {};
  const std::size_t second = line.find(' ', first + 1);
  return second == std::string_view::npos ? std::string_view{} : line.substr(second + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) {
    std::fprintf(stderr, "usage: sorted_floor INPUT OUTPUT [first|reading|gloss [keysort]]\n");
    return 2;
  }
  const std::string_view named = argc >= 4 ? argv[3] : "first";
  const Field field = named == "gloss"     ? Field::Gloss
                      : named == "reading" ? Field::Reading
                                           : Field::First;
  const bool keySort = argc == 5 && std::string_view(argv[4]) == "keysort";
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
  // The records take just the room they need: the lines are counted first.
  std::vector<Line> lines;
  lines.reserve(static_cast<std::size_t>(std::count(held.get(), held.get() + filled, '\n')) + 1);
  for (std::string_view rest(held.get(), filled); !rest.empty();) {
    const std::size_t lf = rest.find('\n');
    const std::string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    const std::string_view key = keyOf(line, field);
    lines.push_back({dictsift::keyChunk(key, 0), key, line, lines.size()});
  }
  if (keySort) {
    dictsift::sortByKey(lines);
  } else {
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
      if (a.keyPrefix != b.keyPrefix) return a.keyPrefix < b.keyPrefix;
      if (const int order = a.key.compare(b.key); order != 0) return order < 0;
      return a.position < b.position;
    });
  }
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
