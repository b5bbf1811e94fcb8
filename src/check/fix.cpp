#include "check/fix.h"

#include <string>

#include "check/system/text_code.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

// The reading of a line written "FIRST [READING]REST", after the first field (every byte up to
// the first space) and one space, put in the lenticular brackets given; a line of another shape
// as it is.
void appendBracketed(std::string_view line, std::string_view left, std::string_view right,
                     ByteString& out) {
  const std::size_t space = line.find(' ');
  const std::size_t close = space == std::string_view::npos ? space : line.find(']', space + 2);
  if (space == std::string_view::npos || space + 1 >= line.size() || line[space + 1] != '[' ||
      close == std::string_view::npos) {
    out.append(line);
    return;
  }
  out.append(line.substr(0, space + 1))
      .append(left)
      .append(line.substr(space + 2, close - space - 2))
      .append(right)
      .append(line.substr(close + 1));
}

}  // namespace

ConvertedCopy convertedCopy(std::string_view source, const Conversion& conversion) {
  ConvertedCopy copy;
  TextConverter toEucJp(TextCode::Utf8, TextCode::EucJp);
  ByteString decoded;
  if (conversion.from == SourceEncoding::Utf16) {
    TextConverter toUtf8(TextCode::Utf16, TextCode::Utf8);
    if (!toUtf8.convert(source, decoded)) {
      // Line 0: the text as a whole is no UTF-16.
      addStopLine(copy.stopLines, copy.firstStopLines, 0, {}, toEucJp);
      return copy;
    }
    source = decoded;
  }
  const bool utf8 = conversion.from != SourceEncoding::EucJp;
  ByteString left(kLeftLenticularBracket.view());
  ByteString right(kRightLenticularBracket.view());
  if (utf8) {
    left = convertText(left, TextCode::EucJp, TextCode::Utf8).value_or(left);
    right = convertText(right, TextCode::EucJp, TextCode::Utf8).value_or(right);
  }
  ByteString line;
  copy.bytes.reserve(source.size() + source.size() / 8);
  for (std::size_t start = 0; start < source.size();) {
    const std::size_t feed = source.find('\n', start);
    const std::size_t end = feed == std::string_view::npos ? source.size() : feed;
    std::string_view text = source.substr(start, end - start);
    if (copy.lines == 0 && conversion.dropMark && text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);
    }
    ++copy.lines;
    line.clear();
    if (conversion.brackets) {
      appendBracketed(text, left, right, line);
      text = line;
    }
    if (!utf8) {
      copy.bytes.append(text);
    } else if (!toEucJp.convert(text, copy.bytes)) {
      addStopLine(copy.stopLines, copy.firstStopLines, copy.lines, text, toEucJp);
    }
    if (feed != std::string_view::npos) copy.bytes += '\n';
    start = end + 1;
  }
  if (!copy.whole()) copy.bytes.clear();
  return copy;
}

std::vector<FixResult> writeConvertedCopies(const Prediction& prediction) {
  std::vector<FixResult> results;
  // Taken now, so that no allocation can fail once a copy is written.
  results.reserve(prediction.findings.size());
  for (const Finding& finding : prediction.findings) {
    // The copy's name was found free, so it is never the source's.
    if (!isMendedByCopy(finding.mistake) || !finding.conversion) continue;
    const Conversion& conversion = *finding.conversion;
    FixResult result{.finding = &finding};
    result.outOfMemory = !runsWithinMemory([&] {
      std::string source;
      result.readError = readWholeFile(conversion.source, source);
      if (result.readError == 0) result.copy = convertedCopy(source, conversion);
    });
    if (result.outOfMemory) {
      result.copy = {};
    } else if (result.readError == 0 && result.copy.whole()) {
      OpenedFile opened = openForCreating(conversion.copy);
      std::size_t written = 0;
      result.writeError =
          opened.file ? writeAll(opened.file, result.copy.bytes, {}, written) : opened.error;
      if (opened.file) {
        const IoError closed = closeFile(opened.file);
        if (result.writeError == 0) result.writeError = closed;
        // Written whole or not at all.
        if (result.writeError != 0) removeFile(conversion.copy);
      }
      ByteString().swap(result.copy.bytes);
    }
    results.push_back(std::move(result));
  }
  return results;
}

}  // namespace dictsift
