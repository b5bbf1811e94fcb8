#include "driver/dictionary_reader.h"

#include <algorithm>
#include <cstring>

#include "io/prefault.h"

namespace dictsift {
namespace {

constexpr char kEndOfFileMark = '\x1A';

// The line [begin, stop) of the last block: up to its first 0x00, and without the carriage
// return before a line feed that ended it. A 0x00 is looked for once over all the bytes read,
// not once for every line.
std::string_view finishLine(DictionaryReader& reader, std::size_t stop, bool endedByLineFeed) {
  const char* block = reader.blocks.back().get();
  std::string_view raw{block + reader.begin, stop - reader.begin};
  if (endedByLineFeed && !raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  if (reader.nulFree < reader.begin) reader.nulFree = reader.begin;
  if (reader.nulFree < stop) {
    const void* nul = std::memchr(block + reader.nulFree, '\0', reader.end - reader.nulFree);
    reader.nulFree = nul == nullptr
                         ? reader.end
                         : static_cast<std::size_t>(static_cast<const char*>(nul) - block);
  }
  if (reader.nulFree < reader.begin + raw.size())
    raw = raw.substr(0, reader.nulFree - reader.begin);
  return raw;
}

char* lastBlock(DictionaryReader& reader) {
  return reader.blocks.back().get();
}

// Starts a new block with the start of the line being read at its front. A block that held
// nothing but that start is given up: no line refers to it.
void startBlock(DictionaryReader& reader) {
  const std::size_t pending = reader.end - reader.begin;
  const std::size_t capacity = std::max(reader.blockSize, 2 * pending + 1);
  auto block = std::make_unique_for_overwrite<char[]>(capacity);
  // A block of the usual size is filled whole but for the last one; a larger one, for a line
  // longer than that, may be filled only in part, and its pages come as they are filled.
  if (capacity == reader.blockSize) prefault(block.get(), capacity);
  if (pending > 0) std::memcpy(block.get(), lastBlock(reader) + reader.begin, pending);
  if (!reader.blocks.empty() && reader.begin == 0) reader.blocks.pop_back();
  reader.blocks.push_back(std::move(block));
  reader.capacity = capacity;
  reader.searched -= reader.begin;
  reader.nulFree = reader.nulFree > reader.begin ? reader.nulFree - reader.begin : 0;
  reader.end = pending;
  reader.begin = 0;
}

// Reads more bytes into the last block; false on a read error. A read returns what the file has
// at hand, so a pipe that stays open after its last line and its 0x1A does not hold the run up.
// The bytes land in a small staging buffer that stays in the cache and are copied on from there:
// on a virtual machine, memory that the system writes into first and the program reads after
// costs twice as much to bring in as memory the program fills itself.
bool readMore(DictionaryReader& reader) {
  if (reader.blocks.empty() || reader.end == reader.capacity) startBlock(reader);
  const std::size_t room = std::min(reader.stagingSize, reader.capacity - reader.end);
  const ssize_t got = readSome(*reader.file, reader.staging.get(), room);
  if (got < 0) return false;
  if (got == 0) reader.endOfData = true;
  auto count = static_cast<std::size_t>(got);
  const void* mark = std::memchr(reader.staging.get(), kEndOfFileMark, count);
  if (mark != nullptr) {
    count = static_cast<std::size_t>(static_cast<const char*>(mark) - reader.staging.get());
    reader.endOfData = true;
  }
  std::memcpy(lastBlock(reader) + reader.end, reader.staging.get(), count);
  reader.end += count;
  return true;
}

}  // namespace

DictionaryReader makeDictionaryReader(const File& file, std::size_t blockSize) {
  DictionaryReader reader;
  reader.file = &file;
  reader.blockSize = blockSize;
  reader.stagingSize = kDictionaryReadSize;
  if (reader.blockSize == 0) {
    // One byte more than the file holds, so that the read that meets its end has room to; a
    // small file needs no more staging room than that either.
    const std::size_t size = regularFileSize(file);
    reader.blockSize = size > 0 ? size + 1 : kDictionaryBlockSize;
    reader.stagingSize = std::min(kDictionaryReadSize, reader.blockSize);
  }
  reader.staging = std::make_unique_for_overwrite<char[]>(reader.stagingSize);
  return reader;
}

ReadStatus readDictionaryLine(DictionaryReader& reader, std::string_view& line) {
  for (;;) {
    if (!reader.blocks.empty()) {
      const char* block = lastBlock(reader);
      const void* lineFeed =
          std::memchr(block + reader.searched, '\n', reader.end - reader.searched);
      if (lineFeed != nullptr) {
        const auto stop = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - block);
        line = finishLine(reader, stop, true);
        reader.begin = reader.searched = stop + 1;
        return ReadStatus::Line;
      }
      reader.searched = reader.end;
    }
    if (reader.endOfData) {
      if (reader.begin == reader.end) return ReadStatus::EndOfFile;
      line = finishLine(reader, reader.end, false);
      reader.begin = reader.searched = reader.end;
      return ReadStatus::Line;
    }
    if (!readMore(reader)) return ReadStatus::ReadError;
  }
}

}  // namespace dictsift
