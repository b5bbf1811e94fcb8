#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "io/file.h"

namespace dictsift {

// Reads a dictionary file line by line with the line-end rules of the files this program reads:
//  - a line ends at a line feed; a carriage return right before it is not part of the line, and
//    any other carriage return is kept;
//  - a byte 0x1A ends the file, and nothing after the read that brought it is read;
//  - a line ends at its first 0x00 byte; the rest up to the line feed is dropped;
//  - a line of any length is read whole, and a last line without a line feed is a line too.
// The reader keeps every byte it reads, in blocks that never move: each line it gives is a view
// that stays valid as long as the reader. A regular file is read into one block of its size.
struct DictionaryReader {
  const File* file = nullptr;
  std::size_t blockSize = 0;  // the size of a new block, unless a line needs more
  std::vector<std::unique_ptr<char[]>> blocks;
  std::unique_ptr<char[]> staging;  // each read lands here first, then is copied to a block
  std::size_t stagingSize = 0;      // the most one read takes
  std::size_t capacity = 0;         // of the last block, which is the one being filled
  std::size_t begin = 0;            // its first byte not yet given out as a line
  std::size_t searched = 0;         // its bytes from begin to here hold no line feed
  std::size_t nulFree = 0;          // its bytes from begin to here hold no 0x00
  std::size_t end = 0;              // the end of the bytes read into it
  bool endOfData = false;           // the end of the file or a 0x1A has been met
};

enum class ReadStatus { Line, EndOfFile, ReadError };

inline constexpr std::size_t kDictionaryBlockSize = std::size_t{1} << 20;
inline constexpr std::size_t kDictionaryReadSize = std::size_t{64} << 10;

// A reader of file, which must stay open while lines are read. blockSize 0 sizes the blocks by
// the file: one block for a regular file, blocks of kDictionaryBlockSize for anything else.
DictionaryReader makeDictionaryReader(const File& file, std::size_t blockSize = 0);

// Reads the next line into `line`. EndOfFile once no bytes are left, and on every later call;
// ReadError when the file cannot be read (a directory, an I/O error).
ReadStatus readDictionaryLine(DictionaryReader& reader, std::string_view& line);

}  // namespace dictsift
