#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "io/file.h"

namespace dictsift {

// Reads a dictionary file line by line, through one window, with the line-end rules of the
// files this program reads:
//  - a line ends at a line feed; a carriage return right before it is not part of the line, and
//    any other carriage return is kept;
//  - a byte 0x1A ends the file, and nothing after the read that brought it is read;
//  - a line ends at its first 0x00 byte; the rest up to the line feed is dropped;
//  - a line of any length is read whole (the window grows to hold it), and a last line without
//    a line feed is a line too.
struct DictionaryReader {
  Source* source = nullptr;
  std::unique_ptr<char[]> window;
  std::size_t capacity = 0;
  std::size_t begin = 0;     // the first byte not yet given out as a line
  std::size_t searched = 0;  // the bytes from begin to here hold no line feed
  std::size_t end = 0;       // the end of the bytes read
  bool endOfData = false;    // the end of the file or a 0x1A has been met
  IoError error = 0;         // why the file could not be read
};

enum class ReadStatus { Line, EndOfFile, ReadError };

inline constexpr std::size_t kDictionaryWindow = std::size_t{64} << 10;

// A reader of source, which must stay open while lines are read. The window takes
// kDictionaryWindow bytes, or less for a smaller regular file.
DictionaryReader makeDictionaryReader(Source& source, std::size_t windowSize = kDictionaryWindow);

// Reads the next line into `line`, a view of the window that is valid until the next call.
// EndOfFile once no bytes are left, and on every later call; ReadError when the file cannot be
// read (a folder, an I/O error), the reader's `error` then telling why.
ReadStatus readDictionaryLine(DictionaryReader& reader, std::string_view& line);

}  // namespace dictsift
