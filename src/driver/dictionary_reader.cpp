#include "driver/dictionary_reader.h"

#include <cstring>

namespace dictsift {
namespace {

constexpr char kEndOfFileMark = '\x1A';

std::string_view finishLine(std::string_view raw, bool endedByLineFeed) {
  if (endedByLineFeed && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  return raw.substr(0, raw.find('\0'));
}

// Reads the next chunk; false on a read error.
bool refill(DictionaryReader& reader) {
  reader.begin = 0;
  reader.end = std::fread(reader.chunk.data(), 1, reader.chunk.size(), reader.file);
  if (std::ferror(reader.file)) return false;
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
  // The reader does its own buffering; a second buffer in the stream would only copy.
  std::setvbuf(file, nullptr, _IONBF, 0);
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
