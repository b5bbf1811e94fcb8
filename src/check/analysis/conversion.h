#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "check/analysis/encoding.h"
#include "check/analysis/findings.h"
#include "check/folder/folder.h"
#include "check/text/file_kind.h"
#include "io/file.h"

// A converted copy of a dictionary, made as a stream: what the check predicts of it, holds a file
// against, and what --fix writes, by the one conversion.
namespace dictsift {

// Takes the copy's bytes as they are made, in pieces; false stops the conversion.
using CopySink = std::function<bool(std::string_view bytes)>;

// Converts the source, unpacked first where the conversion says so (the fault, if any, in the
// tally), line by line (a line ends at a line feed, and the bytes after the last one
// are a line too): the UTF-8 byte order mark left out of the first where the conversion says so,
// a reading written as [READING] put in lenticular brackets in the source's encoding, then the
// text turned into EUC-JP; UTF-16 text is turned into UTF-8 first, by its byte order mark. Reads
// the source in blocks and hands the copy to sink as it goes, so that it holds no more than a
// block and the longest line; nothing more is handed on once a line stops it, though where
// `everyStop` holds the lines after it are still counted. Without a sink the copy is only tried:
// its lines and what stops it are counted, and no more than a block and the longest line held.
// 0, or why the source could not be read.
IoError convertFile(Source& source, const Conversion& conversion, ConversionTally& tally,
                    const CopySink& sink, bool everyStop = true);

// What converting the file at conversion.source meets, the copy only tried (a block and the
// longest line held); nothing where the file cannot be opened or read.
std::optional<ConversionTally> triedConversion(const Folder& folder, const Conversion& conversion,
                                               bool everyStop = true);

// The kind of the file at path by its first bytes; Text where it cannot be read.
FileKind kindOfFileAt(const Folder& folder, std::string_view path);

// Whether the file at name holds what the conversion makes of its source, byte for byte.
bool holdsConversion(const Folder& folder, const Conversion& conversion, std::string_view name);

// Whether the file at copy is what one of the conversions that --fix makes (from EUC-JP, UTF-8 or
// UTF-16, the readings put in brackets or not, a byte order mark left out or not) gives of the
// file at source, which holds other bytes: source is the file that copy was converted from.
bool isConvertedFrom(const Folder& folder, std::string_view copy, std::string_view source);

// Whether one of those conversions gives of the file at source a copy that holds a line and other
// bytes than the source: a file that a converted copy is made of, not one that holds EUC-JP as
// it is, nor one that holds no more than a byte order mark.
bool convertsToACopy(const Folder& folder, std::string_view source);

}  // namespace dictsift
