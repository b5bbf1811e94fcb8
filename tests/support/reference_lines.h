#pragma once

// Slow, obvious models of how a dictionary file splits into lines and a line into character
// units, written byte by byte without the program's own reader and unit step. The fuzz targets
// and the tests on huge input check the program against them. The functions that give lines
// give copies by default; with Line = std::string_view they give views of the bytes passed in,
// which must then outlive them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dictsift::reference {

// The lines of a dictionary file: the file ends at its first 0x1A; a line ends at a line feed,
// and a carriage return right before that line feed is not part of it; the bytes after the
// last line feed form one more line when there are any; each line then ends at its first 0x00.
template <typename Line = std::string>
std::vector<Line> fileLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<Line> lines;
  while (!bytes.empty()) {
    const std::size_t lineFeed = bytes.find('\n');
    std::string_view line = bytes.substr(0, lineFeed);
    if (lineFeed != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.emplace_back(line.substr(0, line.find('\0')));
    bytes.remove_prefix(lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1);
  }
  return lines;
}

// The character units of text, in order: a byte 0xA1..0xFE with the byte after it, any other
// byte alone. A lead byte that is the last byte of text has no second byte inside the text.
// walkUnits hands each unit to visit, which returns false to stop the walk; it returns true
// when every byte of text was walked, false when visit stopped it or a lead byte is cut off.
template <typename Visit>
bool walkUnits(std::string_view text, Visit visit) {
  std::size_t p = 0;
  while (p < text.size()) {
    const auto b = static_cast<unsigned char>(text[p]);
    const std::size_t length = (b >= 0xA1 && b <= 0xFE) ? 2 : 1;
    if (p + length > text.size() || !visit(text.substr(p, length))) return false;
    p += length;
  }
  return true;
}

// Space units: the six ASCII white-space bytes alone, and the ideographic space A1 A1.
inline bool isSpaceUnit(std::string_view unit) {
  if (unit.empty()) return false;
  const auto b = static_cast<unsigned char>(unit[0]);
  if (unit.size() == 2) return b == 0xA1 && static_cast<unsigned char>(unit[1]) == 0xA1;
  return unit.size() == 1 && (b == 0x20 || (b >= 0x09 && b <= 0x0D));
}

// A line is blank when all of its units are space; a lead byte cut off by the end is not.
inline bool isBlank(std::string_view line) {
  return walkUnits(line, [](std::string_view unit) { return isSpaceUnit(unit); });
}

// The lines of a file that a run counts: every line that is not blank, in file order.
template <typename Line = std::string>
std::vector<Line> countedLines(std::string_view bytes) {
  std::vector<Line> counted;
  for (Line& line : fileLines<Line>(bytes)) {
    if (!isBlank(line)) counted.push_back(std::move(line));
  }
  return counted;
}

// The lines of an output file, each written with CR LF; false in `wellFormed` when the bytes
// are not such lines.
template <typename Line = std::string>
struct OutputLinesOf {
  std::vector<Line> lines;
  bool wellFormed = true;
};
using OutputLines = OutputLinesOf<std::string>;

template <typename Line = std::string>
OutputLinesOf<Line> outputLines(std::string_view bytes) {
  OutputLinesOf<Line> result;
  while (!bytes.empty()) {
    const std::size_t lineFeed = bytes.find('\n');
    if (lineFeed == std::string_view::npos || lineFeed == 0 || bytes[lineFeed - 1] != '\r') {
      result.wellFormed = false;
      return result;
    }
    result.lines.emplace_back(bytes.substr(0, lineFeed - 1));
    bytes.remove_prefix(lineFeed + 1);
  }
  return result;
}

}  // namespace dictsift::reference
