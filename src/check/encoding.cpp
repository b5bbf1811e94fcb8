/*
 * Sorts lines of bytes by the encodings they can be read in, EUC-JP or UTF-8, and converts UTF-8
 * into EUC-JP with a check that nothing was lost. tallyLine takes the lines of a dictionary in
 * order and adds each to a running EncodingTally; judgeUtf8 reads that tally once the last line is
 * in. Lines that are valid both ways are counted apart, since such a line cannot settle its own
 * encoding and the rest of the file has to. The caller passes in the converters, which are used
 * again from line to line.
 */
#include "check/encoding.h"

#include <algorithm>
#include <string>
#include <utility>

namespace dictsift {
namespace {

constexpr std::size_t kSampleBytes = 4;

bool inRange(unsigned char b, unsigned char low, unsigned char high) {
  return b >= low && b <= high;
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Counts the line when a conversion from UTF-8 into EUC-JP stops at it: a line that is no UTF-8
// text at all, or one with a character that EUC-JP cannot hold.
void tallyStopLine(EncodingTally& tally, std::string_view line, bool utf8,
                   EucJpConversion& conversion) {
  if (utf8 && convertIntoEucJp(conversion, line, nullptr)) return;
  addStopLine(tally.stopLines, tally.firstStopLines, tally.lines, line, conversion);
}

// Where a piece of UTF-8 text of about `size` bytes from p may end: before the character that
// begins there or after, never inside one.
std::size_t pieceEnd(std::string_view text, std::size_t p, std::size_t size) {
  // Steps back over continuation bytes (10xxxxxx): with a three-byte character at offset 4095 and
  // a cut at 4096, the end moves to 4095. Where there are only continuation bytes back to p, the
  // full size is taken after all, so that the caller's loop still advances.
  std::size_t end = std::min(text.size(), p + size);
  while (end < text.size() && end > p && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return end > p ? end : std::min(text.size(), p + size);
}

}  // namespace

// Past the end of the text byteAt gives 00, which no character takes as a second byte.
std::size_t eucJpCharLength(std::string_view text, std::size_t p) {
  const unsigned char b = byteAt(text, p);
  if (b < 0x80) return 1;
  const unsigned char next = byteAt(text, p + 1);
  if (inRange(b, 0xA1, 0xFE)) return inRange(next, 0xA1, 0xFE) ? 2 : 0;
  if (b == 0x8E) return inRange(next, 0xA1, 0xDF) ? 2 : 0;
  if (b == 0x8F)
    return inRange(next, 0xA1, 0xFE) && inRange(byteAt(text, p + 2), 0xA1, 0xFE) ? 3 : 0;
  return 0;  // 80..8D, 90..A0 and FF never begin a character
}

std::size_t firstNonEucJpByte(std::string_view text) {
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t length = eucJpCharLength(text, p);
    if (length == 0) return p;
    p += length;
  }
  return std::string_view::npos;
}

bool isMultiByteUtf8(std::string_view text) {
  bool multiByte = false;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t length = utf8CharLength(text, p);
    if (length == 0) return false;
    multiByte = multiByte || length > 1;
    p += length;
  }
  return multiByte;
}

TextKind textKind(std::string_view text) {
  // EUC-JP is tried first, so ASCII, empty text and bytes that are valid both ways all count as
  // EucJp.
  if (firstNonEucJpByte(text) == std::string_view::npos) return TextKind::EucJp;
  return isMultiByteUtf8(text) ? TextKind::Utf8 : TextKind::Foreign;
}

bool isAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

EncodingMark encodingMark(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) return EncodingMark::Utf8ByteOrderMark;
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    return EncodingMark::Utf16ByteOrderMark;
  }
  return EncodingMark::None;
}

bool convertIntoEucJp(EucJpConversion& conversion, std::string_view text, std::string* out) {
  constexpr std::size_t kPiece = 4096;
  const std::size_t start = out != nullptr ? out->size() : 0;
  std::string eucJp;
  std::string back;
  for (std::size_t p = 0; p < text.size();) {
    const std::size_t end = pieceEnd(text, p, kPiece);
    const std::string_view piece = text.substr(p, end - p);
    eucJp.clear();
    back.clear();
    // The result is converted back and compared, because a converter may accept a character and
    // yet give bytes that stand for another one.
    if (!conversion.toEucJp.convert(piece, eucJp) || !conversion.back.convert(eucJp, back) ||
        back != piece) {
      // What earlier pieces appended is cut off again, so a failed call leaves out as it was.
      if (out != nullptr) out->resize(start);
      return false;
    }
    if (out != nullptr) out->append(eucJp);
    p = end;
  }
  return true;
}

void addStopLine(std::uint64_t& count, std::vector<StopLine>& first, std::uint64_t number,
                 std::string_view line, EucJpConversion& conversion) {
  // Every stop line is counted, but only the first kStopLinesKept are looked into and kept.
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
    if (!convertIntoEucJp(conversion, character, nullptr)) {
      stop.bytes = ByteString(character);
      stop.character = true;
      // If the way into EUC-JP succeeds by itself, it was the way back that failed, so the
      // character would have been changed. When no character stops on its own, bytes stays empty
      // and the entry holds just the line number.
      stop.changed = conversion.toEucJp.convert(character, converted);
      break;
    }
    p += length;
  }
  first.push_back(std::move(stop));
}

void tallyLine(EncodingTally& tally, std::string_view line, EucJpConversion& conversion) {
  ++tally.lines;
  if (tally.lines == 1) {
    tally.mark = encodingMark(line);
    // The mark comes off before the line is sorted; otherwise a first line of plain ASCII behind
    // it would count as UTF-8.
    if (tally.mark == EncodingMark::Utf8ByteOrderMark) line.remove_prefix(kUtf8Mark.size());
  }
  const std::size_t bad = firstNonEucJpByte(line);
  const bool utf8 = isMultiByteUtf8(line);
  const bool ascii = bad == std::string_view::npos && !utf8 && isAscii(line);
  if (!ascii) tallyStopLine(tally, line, utf8, conversion);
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
    tally.firstForeignByte = bad + 1;
    tally.foreignSample = ByteString(line.substr(bad, kSampleBytes));
  }
}

Utf8Judgement judgeUtf8(const EncodingTally& tally) {
  if (tally.eucJpLines > 0 || tally.eitherLines == 0) {
    return {tally.utf8Lines, tally.firstUtf8Line};
  }
  const std::uint64_t first = tally.utf8Lines == 0
                                  ? tally.firstEitherLine
                                  : std::min(tally.firstUtf8Line, tally.firstEitherLine);
  return {tally.utf8Lines + tally.eitherLines, first};
}

}  // namespace dictsift
