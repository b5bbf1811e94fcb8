#include "driver/dictionary_reader.h"

#include <algorithm>
#include <cstring>

#include "io/blocks.h"

namespace dictsift {
namespace {

// The line [begin, stop): up to its first 0x00, and without the carriage return before a line
// feed that ended it.
std::string_view takeLine(DictionaryReader& reader, std::size_t stop, bool endedByLineFeed) {
  std::string_view line{reader.window.get() + reader.begin, stop - reader.begin};
  if (endedByLineFeed && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t nul = line.find('\0');
  if (nul != std::string_view::npos) line = line.substr(0, nul);
  reader.begin = reader.searched = endedByLineFeed ? stop + 1 : stop;
  return line;
}

// Makes room after the bytes of the line being read: moves them to the front of the window, or
// doubles the window when they fill it.
void makeRoom(DictionaryReader& reader) {
  const std::size_t pending = reader.end - reader.begin;
  if (reader.begin == 0 && reader.end == reader.capacity) {
    const std::size_t capacity = std::max<std::size_t>(2 * reader.capacity, 1);
    auto window = unsetBlock(capacity);
    std::memcpy(window.get(), reader.window.get(), pending);
    reader.window = std::move(window);
    reader.capacity = capacity;
    return;
  }
  std::memmove(reader.window.get(), reader.window.get() + reader.begin, pending);
  reader.searched -= reader.begin;
  reader.end = pending;
  reader.begin = 0;
}

// Reads more bytes into the window; false on a read error. A read returns what the file has at
// hand, so a pipe that stays open after its last line and its 0x1A does not hold the run up.
bool readMore(DictionaryReader& reader) {
  // Past the middle, the line being read moves to the front: a read then fills half a window at
  // least.
  if (reader.end == reader.capacity || reader.begin > reader.capacity / 2) makeRoom(reader);
  char* into = reader.window.get() + reader.end;
  const ReadResult got = readSome(*reader.source, into, reader.capacity - reader.end);
  if (got.error != 0) {
    reader.error = got.error;
    return false;
  }
  const std::size_t kept = bytesBeforeEndMark(into, got.count);
  if (got.count == 0 || kept < got.count) reader.endOfData = true;
  reader.end += kept;
  return true;
}

}  // namespace

DictionaryReader makeDictionaryReader(Source& source, std::size_t windowSize) {
  DictionaryReader reader;
  reader.source = &source;
  // One byte more than a small file holds, so that the read that meets its end has room to.
  const std::size_t size = regularFileSize(source);
  reader.capacity =
      size > 0 ? std::min(windowSize, size + 1) : std::max<std::size_t>(windowSize, 1);
  reader.window = unsetBlock(reader.capacity);
  return reader;
}

ReadStatus readDictionaryLine(DictionaryReader& reader, std::string_view& line) {
  for (;;) {
    const char* window = reader.window.get();
    const void* lineFeed =
        std::memchr(window + reader.searched, '\n', reader.end - reader.searched);
    if (lineFeed != nullptr) {
      line = takeLine(reader, static_cast<std::size_t>(static_cast<const char*>(lineFeed) - window),
                      true);
      return ReadStatus::Line;
    }
    reader.searched = reader.end;
    if (reader.endOfData) {
      if (reader.begin == reader.end) return ReadStatus::EndOfFile;
      line = takeLine(reader, reader.end, false);
      return ReadStatus::Line;
    }
    if (!readMore(reader)) return ReadStatus::ReadError;
  }
}

}  // namespace dictsift
