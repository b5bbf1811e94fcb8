#include "output/line_writer.h"

#include <cstddef>

namespace dictsift {

bool writeLine(LineWriter& writer, std::string_view line) {
  std::size_t written = 0;
  if (writeAll(writer.file, line, "\r\n", written)) {
    writer.wholeLines += written;
    return true;
  }
  // A disk that fills up, or a file-size limit, may take part of a line before it fails.
  if (written > 0) cutRegularFile(writer.file, writer.wholeLines);
  return false;
}

bool finishLines(LineWriter& writer) {
  return closeFile(writer.file);
}

}  // namespace dictsift
