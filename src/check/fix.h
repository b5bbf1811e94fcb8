#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "check/encoding.h"
#include "check/mistakes.h"
#include "check/prediction.h"
#include "io/file.h"
#include "parse/byte_string.h"

// dictsift-check --fix: the converted copy of the dictionary written by the check itself, byte for
// byte as the printed command writes it, with no shell, sed or iconv.
namespace dictsift {

// The copy's bytes, made from the source's in memory; or the lines that stop the conversion.
struct ConvertedCopy {
  ByteString bytes;
  std::uint64_t lines = 0;  // lines of the copy, the last one counted whether or not it ends
  std::uint64_t stopLines = 0;
  std::vector<StopLine> firstStopLines;  // the first kStopLinesKept of them
  bool whole() const { return stopLines == 0; }
};

// The source's bytes converted: line by line (a line ends at a line feed, and the bytes after the
// last one are a line too), the UTF-8 byte order mark left out of the first where the conversion
// says so, a reading written as [READING] after the first field and one space put in lenticular
// brackets in the source's encoding, then the text turned into EUC-JP; UTF-16 text is read whole,
// by its byte order mark, as UTF-8 first.
ConvertedCopy convertedCopy(std::string_view source, const Conversion& conversion);

// What --fix did with one conversion.
struct FixResult {
  const Finding* finding = nullptr;  // the finding whose conversion it is
  ConvertedCopy copy{};              // its bytes are released once written
  IoError readError = 0;             // the source could not be read
  IoError writeError = 0;            // the copy could not be created or written whole: none is left
  bool outOfMemory = false;          // memory ran out while the copy was made: none is written
};

// The findings of the prediction whose command writes a converted copy of the dictionary, each
// written, whole or not at all, at the name that its command would write, which is created anew:
// nothing that is there is replaced or changed, and config.dat is never touched. Memory that runs
// out while one copy is made leaves that one unwritten, and the others as they went.
std::vector<FixResult> writeConvertedCopies(const Prediction& prediction);

}  // namespace dictsift
