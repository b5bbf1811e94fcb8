#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "check/encoding.h"
#include "check/mistakes.h"
#include "check/prediction.h"
#include "check/system/new_file.h"
#include "io/file.h"
#include "parse/byte_string.h"

// dictsift-check --fix: the mends that the check finds, written by the check itself: converted
// copies of the dictionary, links to it, config.dat rewritten.
namespace dictsift {

// What a conversion met: the lines of the copy, and those it stops at.
struct ConversionTally {
  std::uint64_t lines = 0;  // lines of the copy, the last one counted whether or not it ends
  std::uint64_t stopLines = 0;
  std::vector<StopLine> firstStopLines;  // the first kStopLinesKept of them
  bool whole() const { return stopLines == 0; }
};

// Takes the copy's bytes as they are made, in pieces; false stops the conversion.
using CopySink = std::function<bool(std::string_view bytes)>;

// Converts the source line by line (a line ends at a line feed, and the bytes after the last one
// are a line too): the UTF-8 byte order mark left out of the first where the conversion says so,
// a reading written as [READING] after the first field and one space put in lenticular brackets
// in the source's encoding, then the text turned into EUC-JP; UTF-16 text is turned into UTF-8
// first, by its byte order mark. Reads the source in blocks and hands the copy to sink as it
// goes, so that it holds no more than a block and the longest line; nothing more is handed on
// once a line stops it. 0, or why the source could not be read.
// Where `everyStop` does not hold, the conversion ends at the first line it stops at, uncounted
// past it.
IoError convertFile(const File& source, const Conversion& conversion, ConversionTally& tally,
                    const CopySink& sink, bool everyStop = true);

// Whether the file at name holds what the conversion makes of its source, byte for byte.
bool holdsConversion(const Conversion& conversion, std::string_view name);

// Whether the file at copy is what one of the conversions that --fix makes (from EUC-JP, UTF-8 or
// UTF-16, the readings put in brackets or not, a byte order mark left out or not; never the bytes
// as they are) gives of the file at source: source is the file that copy was converted from.
bool isConvertedFrom(std::string_view copy, std::string_view source);

// What --fix writes: a converted copy, a link, config.dat.
enum class FixStep { Copy, Link, Settings };

// What --fix did with one of its writes.
struct FixResult {
  FixStep step = FixStep::Copy;
  const Finding* finding = nullptr;  // Copy, Link: the finding it mends
  ConversionTally copy{};
  IoError readError = 0;      // the source, or config.dat, could not be opened or read
  NewFileError writeError{};  // the file could not be made, written or named: none is left
  bool changed = false;       // Settings: config.dat is no longer the text the check read
  bool copied = false;        // Link: the file system made no link, so the file was copied
  bool outOfMemory = false;   // memory ran out while the copy was made: none is written
  bool failed() const {
    return outOfMemory || readError != 0 || writeError || changed || !copy.whole();
  }
};

// Writes the mends of the prediction in the working folder: each converted copy whole or not at
// all, with no more permissions than its source; each link; then config.dat as the mends leave
// it, the old one kept first at its free name, and only while config.dat is still the file the
// check read. Nothing that is there is replaced but config.dat. Stops at the first write that
// fails, so that config.dat never names a copy that is not there.
std::vector<FixResult> writeMends(const Prediction& prediction, const WorkFolder& folder);

// What --fix did with config.dat saved under another name (config.dat.txt) beside no config.dat.
struct SettingsRename {
  ByteString from;    // empty when there was nothing to rename
  IoError error = 0;  // why it could not be renamed
};

// Gives config.dat saved under another name, where the prediction found one, the name
// config.dat, which must still be free: nothing is replaced.
SettingsRename renameSavedSettings(const Prediction& prediction, const WorkFolder& folder);

}  // namespace dictsift
