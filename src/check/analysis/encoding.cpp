/*
 * Tests whether UTF-8 text survives conversion into EUC-JP, records the lines that do not, and
 * sorts a file's lines by the encodings their bytes fit. addStopLine repeats convertIntoEucJp's
 * round trip one character at a time to find what stopped a line. tallyLine must get the lines in
 * file order, since it numbers them by its own count and looks for a mark in the first alone;
 * judgeUtf8 then reads the finished tally.
 */
#include "check/analysis/encoding.h"

#include <algorithm>
#include <string>
#include <utility>

namespace dictsift {
namespace {

constexpr std::size_t kSampleBytes = 4;

// Where a piece of UTF-8 text of about `size` bytes from p may end: before the character that
// begins there or after, never inside one.
std::size_t pieceEnd(std::string_view text, std::size_t p, std::size_t size) {
  std::size_t end = std::min(text.size(), p + size);
  // With three-byte characters from p = 0 and a size of 4096, byte 4096 is the second of its
  // character, so the end moves back to 4095.
  while (end < text.size() && end > p && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  // Where backing up reaches p, the full size is taken instead, so that the caller's loop still
  // moves on.
  return end > p ? end : std::min(text.size(), p + size);
}

}  // namespace

bool convertIntoEucJp(std::string_view text, std::string* out) {
  constexpr std::size_t kPiece = 4096;
  const std::size_t start = out != nullptr ? out->size() : 0;
  const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  std::string eucJp;
  std::string back;
  // ASCII is itself in both, and no byte of another character is ASCII: only the runs between
  // are converted, and back, in pieces that end between characters.
  for (std::size_t p = 0; p < text.size();) {
    std::size_t run = p;
    while (run < text.size() && isAscii(text[run])) ++run;
    if (out != nullptr) out->append(text.substr(p, run - p));
    std::size_t runEnd = run;
    while (runEnd < text.size() && !isAscii(text[runEnd])) ++runEnd;
    const std::string_view other = text.substr(run, runEnd - run);
    for (std::size_t at = 0; at < other.size();) {
      const std::size_t end = pieceEnd(other, at, kPiece);
      const std::string_view piece = other.substr(at, end - at);
      eucJp.clear();
      back.clear();
      // A conversion can succeed and still give another character, so the bytes must also come
      // back the same.
      if (!appendConverted(piece, TextCode::Utf8, TextCode::EucJp, eucJp) ||
          !appendConverted(eucJp, TextCode::EucJp, TextCode::Utf8, back) || back != piece) {
        // Drops what this call appended, earlier pieces and ASCII included, and keeps what out
        // held before.
        if (out != nullptr) out->resize(start);
        return false;
      }
      if (out != nullptr) out->append(eucJp);
      at = end;
    }
    p = runEnd;
  }
  return true;
}

void addStopLine(std::uint64_t& count, std::vector<StopLine>& first, std::uint64_t number,
                 std::string_view line) {
  // The count goes on past the limit; only the details stop being kept.
  if (count++ >= kStopLinesKept) return;
  StopLine stop{.number = number};
  std::string converted;
  for (std::size_t p = 0; p < line.size();) {
    const std::size_t length = utf8CharLength(line, p);
    if (length == 0) {
      stop.bytes = ByteString(line.substr(p, kSampleBytes));
      break;
    }
    const std::string_view character = line.substr(p, length);
    converted.clear();
    if (!convertIntoEucJp(character, nullptr)) {
      stop.bytes = ByteString(character);
      stop.character = true;
      // True when the character converts but does not read back the same.
      stop.changed = appendConverted(character, TextCode::Utf8, TextCode::EucJp, converted);
      break;
    }
    p += length;
  }
  first.push_back(std::move(stop));
}

void tallyLine(EncodingTally& tally, std::string_view line) {
  ++tally.lines;
  if (tally.lines == 1) {
    tally.mark = encodingMark(line);
    if (tally.mark == EncodingMark::Utf8ByteOrderMark) line.remove_prefix(kUtf8Mark.size());
  }
  const std::size_t bad = firstNonEucJpByte(line);
  const bool utf8 = isMultiByteUtf8(line);
  const bool ascii = bad == std::string_view::npos && !utf8 && isAscii(line);
  if (bad == std::string_view::npos) {
    if (utf8) {
      if (tally.eitherLines++ == 0) tally.firstEitherLine = tally.lines;
    } else if (!ascii) {
      ++tally.eucJpLines;
    }
    return;
  }
  if (utf8) {
    if (tally.utf8Lines++ == 0) tally.firstUtf8Line = tally.lines;
    return;
  }
  if (tally.foreignLines++ == 0) {
    tally.firstForeignLine = tally.lines;
    // Counted from 1, after any UTF-8 mark taken off the first line.
    tally.firstForeignByte = bad + 1;
    tally.foreignSample = ByteString(line.substr(bad, kSampleBytes));
  }
}

Utf8Judgement judgeUtf8(const EncodingTally& tally) {
  // One line that fits EUC-JP alone keeps the lines that fit both out of the UTF-8 count.
  if (tally.eucJpLines > 0 || tally.eitherLines == 0) {
    return {tally.utf8Lines, tally.firstUtf8Line};
  }
  const std::uint64_t first = tally.utf8Lines == 0
                                  ? tally.firstEitherLine
                                  : std::min(tally.firstUtf8Line, tally.firstEitherLine);
  return {tally.utf8Lines + tally.eitherLines, first};
}

}  // namespace dictsift
