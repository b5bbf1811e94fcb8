#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "check/text/text_code.h"
#include "parse/byte_string.h"

namespace dictsift {

// A line that a conversion of the dictionary from UTF-8 into EUC-JP stops at, and what it stops
// at: a character that EUC-JP cannot hold, or bytes that are no UTF-8.
struct StopLine {
  std::uint64_t number = 0;  // counted from 1
  ByteString bytes{};        // the character, or up to 4 bytes from the first that is no UTF-8
  bool character = false;    // bytes are a UTF-8 character
  bool changed = false;      // the character has an EUC-JP form, but one that reads as another
};

// Converts text, UTF-8, into EUC-JP, appending it to out where out is given; false, with out as
// it was, where a character has no EUC-JP form or does not come back from EUC-JP as itself (¥,
// U+00A5, is written as the byte 5C, which reads back as the backslash, and ‾ as the tilde: a
// copy holding them would not say what the dictionary says), or the text is no UTF-8. Done in
// pieces cut between characters, so that it needs little memory but out.
bool convertIntoEucJp(std::string_view text, std::string* out);

// How many lines a conversion stops at that the answer names one by one.
inline constexpr std::size_t kStopLinesKept = 5;

// Counts line `number` among those that a conversion from UTF-8 into EUC-JP stops at, and for the
// first kStopLinesKept of them keeps in `first` what it stops at: the first character that EUC-JP
// cannot hold, or up to 4 bytes from the first that is no UTF-8 (nothing for an empty line).
void addStopLine(std::uint64_t& count, std::vector<StopLine>& first, std::uint64_t number,
                 std::string_view line);

// The lines of a dictionary by the encoding they read in, counted in one pass as they are read.
struct EncodingTally {
  std::uint64_t lines = 0;                 // lines checked, blank ones included
  EncodingMark mark = EncodingMark::None;  // at the start of the first line
  std::uint64_t utf8Lines = 0;             // lines of UTF-8 text that is no EUC-JP text
  std::uint64_t firstUtf8Line = 0;         // its number, counted from 1; 0 when there is none
  std::uint64_t eitherLines = 0;  // lines past ASCII that read as UTF-8 and as EUC-JP alike
  std::uint64_t firstEitherLine = 0;
  std::uint64_t eucJpLines = 0;        // lines past ASCII that only EUC-JP reads
  std::uint64_t foreignLines = 0;      // lines that hold bytes no EUC-JP text holds
  std::uint64_t firstForeignLine = 0;  // its number, counted from 1; 0 when there is none
  std::size_t firstForeignByte = 0;    // where in that line, counted from 1
  ByteString foreignSample;            // up to 4 bytes from there
};

// Counts one more line. A UTF-8 byte order mark at the start of the first line is told as such,
// and the line judged without it.
void tallyLine(EncodingTally& tally, std::string_view line);

// The lines of a dictionary judged to be UTF-8 text, and the first of them: those that only
// UTF-8 reads, and, when no line reads as EUC-JP alone, those that read as both. Characters such
// as é, ü and ©, two bytes in UTF-8, are two-byte characters of EUC-JP too, but a real EUC-JP
// dictionary has lines that UTF-8 cannot read.
struct Utf8Judgement {
  std::uint64_t lines = 0;
  std::uint64_t first = 0;  // counted from 1; 0 when there is none
};
Utf8Judgement judgeUtf8(const EncodingTally& tally);

}  // namespace dictsift
