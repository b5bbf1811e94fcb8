#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "check/analysis/findings.h"
#include "check/text/text_code.h"
#include "support/gzip_bytes.h"

// What a converted copy of a dictionary must hold, worked out the plain way, as a reference for
// the streamed conversion: the whole text at once, then line by line.
namespace dictsift::support {

// The copy of text that conversion asks for; nothing where a line cannot be converted.
inline std::optional<std::string> referenceConversion(std::string text,
                                                      const Conversion& conversion) {
  if (conversion.unpack) {
    const std::optional<std::string> unpacked = gunzipped(text);
    if (!unpacked) return std::nullopt;
    text = *unpacked;
  }
  if (conversion.from == SourceEncoding::Utf16) {
    const std::optional<std::string> utf8 = convertText(text, TextCode::Utf16, TextCode::Utf8);
    if (!utf8) return std::nullopt;
    text = *utf8;
  }
  const bool utf8 = conversion.from != SourceEncoding::EucJp;
  const std::string left = utf8 ? "\xE3\x80\x90" : "\xA1\xDA";
  const std::string right = utf8 ? "\xE3\x80\x91" : "\xA1\xDB";
  if (conversion.dropMark && text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::string copy;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended) end = text.size();
    std::string line = text.substr(start, end - start);
    // "FIRST [READING]REST": the reading after the first field and one space; a line that
    // begins with a space has no first field, and is left as it is.
    const std::size_t space = line.find(' ');
    if (conversion.brackets && space != 0 && space != std::string::npos &&
        space + 1 < line.size() && line[space + 1] == '[') {
      const std::size_t close = line.find(']', space + 2);
      if (close != std::string::npos) {
        std::string bracketed = line.substr(0, space + 1);
        bracketed.append(left).append(line, space + 2, close - space - 2).append(right);
        line = bracketed.append(line, close + 1);
      }
    }
    if (utf8) {
      const std::optional<std::string> eucJp = convertText(line, TextCode::Utf8, TextCode::EucJp);
      if (!eucJp) return std::nullopt;
      line = *eucJp;
    }
    copy += line + (ended ? "\n" : "");
    start = end + 1;
  }
  return copy;
}

}  // namespace dictsift::support
