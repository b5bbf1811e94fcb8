#include "driver/dictionary_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dictsift {
namespace {

constexpr char kEndOfFileMark = '\x1A';

std::string_view finishLine(std::string_view raw, bool endedByLineFeed) {
  if (endedByLineFeed && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  return raw.substr(0, raw.find('\0'));
}

// Reads the next chunk; false on a read error. A read returns what the file has at hand, so a
// pipe that stays open after its last line and its 0x1A does not hold the run up.
bool refill(DictionaryReader& reader) {
  reader.begin = 0;
  reader.end = 0;
  ssize_t got = 0;
  do {
    got = read(fileno(reader.file), reader.chunk.data(), reader.chunk.size());
  } while (got < 0 && errno == EINTR);
  if (got < 0) return false;
  reader.end = static_cast<std::size_t>(got);
  if (reader.end == 0) reader.endOfData = true;
  const void* mark = std::memchr(reader.chunk.data(), kEndOfFileMark, reader.end);
  if (mark != nullptr) {
    reader.end = static_cast<std::size_t>(static_cast<const char*>(mark) - reader.chunk.data());
    reader.endOfData = true;
  }
  return true;
}

}  // namespace

DictionaryReader makeDictionaryReader(std::FILE* file, std::size_t chunkSize) {
  DictionaryReader reader;
  reader.file = file;
  reader.chunk.resize(chunkSize == 0 ? 1 : chunkSize);
  return reader;
}

ReadStatus readDictionaryLine(DictionaryReader& reader, std::string_view& line) {
  reader.pending.clear();
  for (;;) {
    const std::string_view available{reader.chunk.data() + reader.begin, reader.end - reader.begin};
    const std::size_t lineFeed = available.find('\n');
    if (lineFeed != std::string_view::npos) {
      reader.begin += lineFeed + 1;
      std::string_view raw = available.substr(0, lineFeed);
      if (!reader.pending.empty()) raw = reader.pending.append(raw);
      line = finishLine(raw, true);
      return ReadStatus::Line;
    }
    reader.pending.append(available);
    reader.begin = reader.end;
    if (reader.endOfData) {
      if (reader.pending.empty()) return ReadStatus::EndOfFile;
      line = finishLine(reader.pending, false);
      return ReadStatus::Line;
    }
    if (!refill(reader)) return ReadStatus::ReadError;
  }
}

}  // namespace dictsift
