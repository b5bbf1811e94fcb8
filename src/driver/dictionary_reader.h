#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

#include "parse/byte_string.h"

namespace dictsift {

// Reads a dictionary file line by line, in large chunks straight from its descriptor, with the
// line-end rules of the files this program reads:
//  - a line ends at a line feed; a carriage return right before it is not part of the line, and
//    any other carriage return is kept;
//  - a byte 0x1A ends the file, and nothing after the chunk that holds it is read;
//  - a line ends at its first 0x00 byte; the rest up to the line feed is dropped;
//  - a line of any length is read whole, and a last line without a line feed is a line too.
struct DictionaryReader {
  std::FILE* file = nullptr;
  std::vector<char> chunk;
  std::size_t begin = 0;   // next unread byte of chunk
  std::size_t end = 0;     // end of the valid bytes of chunk
  ByteString pending;      // a line that runs across chunks
  bool endOfData = false;  // the end of the file or a 0x1A has been met
};

enum class ReadStatus { Line, EndOfFile, ReadError };

inline constexpr std::size_t kDictionaryChunkSize = std::size_t{1} << 18;

DictionaryReader makeDictionaryReader(std::FILE* file,
                                      std::size_t chunkSize = kDictionaryChunkSize);

// Reads the next line into `line`, which stays valid until the next call. EndOfFile once no
// bytes are left; ReadError when the file cannot be read (a directory, an I/O error).
ReadStatus readDictionaryLine(DictionaryReader& reader, std::string_view& line);

}  // namespace dictsift
