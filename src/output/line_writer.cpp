#include "output/line_writer.h"

#include <cstddef>

namespace dictsift {

bool writeLine(const File& file, std::string_view line) {
  std::size_t written = 0;
  return writeAll(file, line, "\r\n", written);
}

}  // namespace dictsift
