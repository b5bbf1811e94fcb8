#include "check/analysis/conversion.h"

#include <string>

#include "check/analysis/layout.h"
#include "check/text/text_code.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

// The lenticular bracket in the source's encoding.
ByteString bracketIn(const EucChar& bracket, bool utf8) {
  ByteString bytes(bracket.view());
  return utf8 ? convertText(bytes, TextCode::EucJp, TextCode::Utf8).value_or(bytes) : bytes;
}

// One conversion as it goes: the lines taken so far, and the copy's bytes not yet handed on.
struct LineConversion {
  const Conversion& conversion;
  ConversionTally& tally;
  const CopySink& sink;
  bool everyStop = true;
  bool utf8 = conversion.from != SourceEncoding::EucJp;
  ByteString left = bracketIn(kLeftLenticularBracket, utf8);
  ByteString right = bracketIn(kRightLenticularBracket, utf8);
  ByteString bracketed{};
  ByteString out{};
  bool stopped = false;  // the sink said to stop, or a line stopped the copy and no more is counted
  // A line stopped the copy: nothing more is handed on.
  bool broken = false;

  // Hands on what is made once it is a block, and all of it when `all` holds.
  void handOn(bool all) {
    if (!sink) return;
    if (broken) out.clear();
    if (stopped || broken || (!all && out.size() < kBlockBytes)) return;
    if (!sink(out)) stopped = true;
    out.clear();
  }

  void take(std::string_view text, bool ended) {
    if (tally.lines == 0 && conversion.dropMark && text.starts_with(kUtf8Mark)) {
      text.remove_prefix(kUtf8Mark.size());
      if (!ended && text.empty()) return;  // a file of the mark alone: its copy holds no line
    }
    ++tally.lines;
    if (conversion.from == SourceEncoding::Utf16) tallyLayoutOfUtf8(tally.layout, text);
    // Only tried: what stops the copy is told without making it, the brackets aside, which any
    // copy holds.
    if (!sink) {
      if (utf8 && !convertIntoEucJp(text, nullptr)) {
        addStopLine(tally.stopLines, tally.firstStopLines, tally.lines, text);
        stopped = !everyStop;
      }
      return;
    }
    if (conversion.brackets) {
      bracketed.clear();
      appendWithLenticularReading(text, left, right, bracketed);
      text = bracketed;
    }
    if (!utf8) {
      out.append(text);
    } else if (!convertIntoEucJp(text, &out)) {
      addStopLine(tally.stopLines, tally.firstStopLines, tally.lines, text);
      broken = true;
      stopped = !everyStop;
    }
    if (ended) out += '\n';
    handOn(false);
  }

  // Takes the whole lines of pending, and all of it at the end; keeps the rest, which holds no
  // line feed, so that a long line is looked through once, not once a block.
  std::size_t lookedThrough = 0;
  void takeLines(ByteString& pending, bool atEnd) {
    std::size_t start = 0;
    for (std::size_t feed = pending.find('\n', lookedThrough); feed != ByteString::npos && !stopped;
         feed = pending.find('\n', start)) {
      take(std::string_view(pending).substr(start, feed - start), true);
      start = feed + 1;
    }
    pending.erase(0, start);
    lookedThrough = pending.size();
    if (atEnd && !pending.empty() && !stopped) take(pending, false);
  }
};

// UTF-16 text turned into UTF-8 a block at a time: each block is cut after a whole unit that
// begins no surrogate pair, and read by the byte order mark of the text, which the first block
// holds and each later one is given again.
struct Utf16Blocks {
  ByteString mark{};
  ByteString held{};
  bool first = true;
  bool bigEndian = true;

  // Appends the UTF-8 of the units that bytes completes to out; false when they are no UTF-16.
  bool convert(std::string_view bytes, bool atEnd, ByteString& out) {
    held.append(bytes);
    if (first && held.size() >= 2) {
      first = false;
      if (encodingMark(held) == EncodingMark::Utf16ByteOrderMark) {
        bigEndian = held[0] == '\xFE';
        mark = held.substr(0, 2);
        held.erase(0, 2);
      }
    }
    std::size_t cut = atEnd ? held.size() : held.size() & ~std::size_t{1};
    if (!atEnd && cut >= 2) {
      const auto high = static_cast<unsigned char>(held[cut - (bigEndian ? 2 : 1)]);
      if (high >= 0xD8 && high <= 0xDB) cut -= 2;  // a high surrogate waits for its pair
    }
    if (cut == 0) return true;
    const bool converted =
        appendConverted(mark + held.substr(0, cut), TextCode::Utf16, TextCode::Utf8, out);
    held.erase(0, cut);
    return converted;
  }
};

}  // namespace

IoError convertFile(Source& source, const Conversion& conversion, ConversionTally& tally,
                    const CopySink& sink, bool everyStop) {
  LineConversion lines{conversion, tally, sink, everyStop};
  Utf16Blocks utf16;
  ByteString pending;
  bool notUtf16 = false;
  const auto blocks = [&](std::string_view bytes) {
    if (conversion.from == SourceEncoding::Utf16) {
      notUtf16 = !utf16.convert(bytes, false, pending);
      if (notUtf16) return false;
    } else {
      pending.append(bytes);
    }
    lines.takeLines(pending, false);
    return !lines.stopped;
  };
  IoError error = 0;
  if (conversion.unpack) {
    const Unpacked unpacked = unpackGzip(source, blocks);
    error = unpacked.error;
    tally.unpack = unpacked.fault;
    if (error == 0 && unpacked.fault != UnpackFault::None) return 0;
  } else {
    error = readBlocks(source, UINT64_MAX, kBlockBytes, blocks);
  }
  if (error != 0) return error;
  if (!notUtf16 && conversion.from == SourceEncoding::Utf16) {
    notUtf16 = !utf16.convert({}, true, pending);
  }
  if (notUtf16) {
    // Line 0: the text as a whole is no UTF-16.
    addStopLine(tally.stopLines, tally.firstStopLines, 0, {});
    return 0;
  }
  if (lines.stopped) return 0;
  lines.takeLines(pending, true);
  lines.handOn(true);
  return 0;
}

std::optional<ConversionTally> triedConversion(const Folder& folder, const Conversion& conversion,
                                               bool everyStop) {
  const OpenedFile opened = folder.openToRead(conversion.source);
  if (!isOpen(opened)) return std::nullopt;
  Source source = sourceOf(opened);
  ConversionTally tally;
  if (convertFile(source, conversion, tally, nullptr, everyStop) != 0) return std::nullopt;
  return tally;
}

FileKind kindOfFileAt(const Folder& folder, std::string_view path) {
  const OpenedFile opened = folder.openToRead(path);
  if (!isOpen(opened)) return FileKind::Text;
  Source source = sourceOf(opened);
  std::string head;
  if (readBlocks(source, kKindBytes, kKindBytes, [&](std::string_view bytes) {
        head.append(bytes);
        return true;
      }) != 0) {
    return FileKind::Text;
  }
  return fileKindOf(head);
}

bool holdsConversion(const Folder& folder, const Conversion& conversion, std::string_view name) {
  bool same = false;
  const bool enough = runsWithinMemory([&] {
    const OpenedFile source = folder.openToRead(conversion.source);
    const OpenedFile copy = folder.openToRead(name);
    if (!isOpen(source) || !isOpen(copy)) return;
    Source from = sourceOf(source);
    Source held = sourceOf(copy);
    std::string read;
    bool differs = false;
    ConversionTally tally;
    const auto sameBytes = [&](std::string_view bytes) {
      read.resize(bytes.size());
      std::size_t got = 0;
      while (got < bytes.size()) {
        const ReadResult next = readSome(held, read.data() + got, bytes.size() - got);
        if (next.error != 0 || next.count == 0) break;
        got += next.count;
      }
      differs = got < bytes.size() || std::string_view(read).substr(0, got) != bytes;
      return !differs;
    };
    const IoError error = convertFile(from, conversion, tally, sameBytes, false);
    char more = 0;
    same = error == 0 && !differs && tally.whole() && readSome(held, &more, 1).count == 0;
  });
  return enough && same;
}

namespace {

// Whether one of the conversions that --fix makes of the file at source, each of them but the
// source's own bytes, passes the test; most stop at their first block. Gzip data is unpacked
// first by each, and the unpacked bytes as they are are one of them.
bool anyConversion(const Folder& folder, std::string_view source,
                   const std::function<bool(const Conversion&)>& test) {
  const bool unpack = kindOfFileAt(folder, source) == FileKind::Gzip;
  for (const SourceEncoding from :
       {SourceEncoding::EucJp, SourceEncoding::Utf8, SourceEncoding::Utf16}) {
    for (const bool brackets : {false, true}) {
      for (const bool dropMark : {false, true}) {
        const bool asItIs = from == SourceEncoding::EucJp && !brackets && !dropMark && !unpack;
        if (asItIs || (from == SourceEncoding::Utf16 && dropMark)) continue;
        if (test({ByteString(source), from, brackets, dropMark, {}, false, unpack})) return true;
      }
    }
  }
  return false;
}

}  // namespace

bool isConvertedFrom(const Folder& folder, std::string_view copy, std::string_view source) {
  // A file of the very same bytes is no source: every conversion then changes nothing.
  if (holdsConversion(folder, {ByteString(source), SourceEncoding::EucJp, false, false, {}},
                      copy)) {
    return false;
  }
  return anyConversion(folder, source, [&](const Conversion& conversion) {
    return holdsConversion(folder, conversion, copy);
  });
}

bool convertsToACopy(const Folder& folder, std::string_view source) {
  return anyConversion(folder, source, [&](const Conversion& conversion) {
    bool whole = false;
    const bool enough = runsWithinMemory([&] {
      const std::optional<ConversionTally> tally = triedConversion(folder, conversion, false);
      whole = tally && tally->whole() && tally->lines > 0;
    });
    return enough && whole && !holdsConversion(folder, conversion, source);
  });
}

}  // namespace dictsift
