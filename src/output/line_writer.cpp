#include "output/line_writer.h"

#include <cstddef>

namespace dictsift {

IoError writeLine(LineWriter& writer, std::string_view line) {
  std::size_t written = 0;
  const IoError error = writeAll(writer.file, line, kLineEnd, written);
  if (error == 0) {
    writer.wholeLineBytes += written;
    return 0;
  }
  // A disk that fills up, or a file-size limit, may take part of a line before it fails.
  if (written > 0) cutRegularFile(writer.file, writer.wholeLineBytes);
  return error;
}

IoError finishLines(LineWriter& writer) {
  return closeFile(writer.file);
}

}  // namespace dictsift
