#include "check/fix.h"

#include <optional>
#include <string>

#include "check/settings_mistakes.h"
#include "check/text/text_code.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

// Why a file to read could not be opened: the system's reason, or EINVAL for a named pipe or a
// device, which is not read.
IoError openErrorOf(const OpenedFile& opened) {
  return opened.special != SpecialFile::None ? EINVAL : opened.error;
}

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
  bool utf8 = conversion.from != SourceEncoding::EucJp;
  ByteString left = bracketIn(kLeftLenticularBracket, utf8);
  ByteString right = bracketIn(kRightLenticularBracket, utf8);
  ByteString bracketed{};
  ByteString out{};
  bool everyStop = true;  // every line that stops it is counted, not just the first
  bool stopped = false;   // the sink said to stop
  // A line stopped the copy: the lines after it are still converted, to count those that stop it
  // too, but nothing more is handed on.
  bool broken = false;

  // Hands on what is made once it is a block, and all of it when `all` holds.
  void handOn(bool all) {
    if (broken) out.clear();
    if (stopped || broken || (!all && out.size() < kBlockBytes)) return;
    if (!sink(out)) stopped = true;
    out.clear();
  }

  void take(std::string_view text, bool ended) {
    if (tally.lines == 0 && conversion.dropMark && text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);
    }
    ++tally.lines;
    if (conversion.brackets) {
      bracketed.clear();
      appendBracketed(text, left, right, bracketed);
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

  // Takes the whole lines of pending, and all of it at the end; keeps the rest.
  void takeLines(ByteString& pending, bool atEnd) {
    std::size_t start = 0;
    for (std::size_t feed = pending.find('\n'); feed != ByteString::npos;
         feed = pending.find('\n', start)) {
      take(std::string_view(pending).substr(start, feed - start), true);
      start = feed + 1;
    }
    pending.erase(0, start);
    if (atEnd && !pending.empty()) take(pending, false);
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
      if (held.starts_with("\xFF\xFE") || held.starts_with("\xFE\xFF")) {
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

IoError convertFile(const File& source, const Conversion& conversion, ConversionTally& tally,
                    const CopySink& sink, bool everyStop) {
  LineConversion lines{conversion, tally, sink};
  lines.everyStop = everyStop;
  Utf16Blocks utf16;
  std::string block(kBlockBytes, '\0');
  ByteString pending;
  for (;;) {
    const ReadResult read = readSome(source, block.data(), block.size());
    if (read.error != 0) return read.error;
    const bool atEnd = read.count == 0;
    const std::string_view bytes(block.data(), read.count);
    if (conversion.from == SourceEncoding::Utf16) {
      if (!utf16.convert(bytes, atEnd, pending)) {
        // Line 0: the text as a whole is no UTF-16.
        addStopLine(tally.stopLines, tally.firstStopLines, 0, {});
        return 0;
      }
    } else {
      pending.append(bytes);
    }
    lines.takeLines(pending, atEnd);
    if (lines.stopped) return 0;
    if (atEnd) break;
  }
  lines.handOn(true);
  return 0;
}

bool holdsConversion(const Conversion& conversion, std::string_view name) {
  bool same = false;
  const bool enough = runsWithinMemory([&] {
    const OpenedFile source = openForReadingUnlessSpecial(conversion.source);
    const OpenedFile copy = openForReadingUnlessSpecial(name);
    if (!source.file || !copy.file) return;
    std::string held;
    bool differs = false;
    ConversionTally tally;
    const IoError error = convertFile(
        source.file, conversion, tally,
        [&](std::string_view bytes) {
          held.resize(bytes.size());
          std::size_t got = 0;
          while (got < bytes.size()) {
            const ReadResult read = readSome(copy.file, held.data() + got, bytes.size() - got);
            if (read.error != 0 || read.count == 0) break;
            got += read.count;
          }
          differs = got < bytes.size() || std::string_view(held).substr(0, got) != bytes;
          return !differs;
        },
        false);
    char more = 0;
    same = error == 0 && !differs && tally.whole() && readSome(copy.file, &more, 1).count == 0;
  });
  return enough && same;
}

bool isConvertedFrom(std::string_view copy, std::string_view source) {
  // Each conversion that is not the source's own bytes; most stop at their first block.
  for (const SourceEncoding from :
       {SourceEncoding::EucJp, SourceEncoding::Utf8, SourceEncoding::Utf16}) {
    for (const bool brackets : {false, true}) {
      for (const bool dropMark : {false, true}) {
        const bool asItIs = from == SourceEncoding::EucJp && !brackets && !dropMark;
        if (asItIs || (from == SourceEncoding::Utf16 && dropMark)) continue;
        if (holdsConversion({ByteString(source), from, brackets, dropMark, {}}, copy)) {
          return true;
        }
      }
    }
  }
  return false;
}

namespace {

// The conversion written whole at its name, or nothing.
FixResult writeCopy(const Finding& finding, const Conversion& conversion, const WorkFolder& folder,
                    FixStep step) {
  FixResult result{.step = step, .finding = &finding};
  result.outOfMemory = !runsWithinMemory([&] {
    OpenedFile source = openForReadingUnlessSpecial(conversion.source);
    if (!source.file) {
      result.readError = openErrorOf(source);
      return;
    }
    NewFile copy;
    result.writeError = startNewFile(folder, conversion.copy, permissionsOf(source.file), copy);
    if (result.writeError) return;
    result.readError =
        convertFile(source.file, conversion, result.copy, [&](std::string_view bytes) {
          result.writeError = writeNewFile(copy, bytes);
          return !result.writeError;
        });
    // Written whole or not at all: an unfinished copy goes with its NewFile.
    if (result.readError == 0 && !result.writeError && result.copy.whole()) {
      result.writeError = finishNewFile(copy);
    }
  });
  if (result.outOfMemory) result.copy = {};
  return result;
}

// config.dat read whole, its edits made, and put in place of the one read, which is kept first.
FixResult writeSettings(const Prediction& prediction, const WorkFolder& folder) {
  const SettingsRewrite& rewrite = prediction.settings;
  FixResult result{.step = FixStep::Settings};
  result.outOfMemory = !runsWithinMemory([&] {
    OpenedFile old = openForReadingUnlessSpecial(kConfigFileName);
    if (!old.file) {
      result.readError = openErrorOf(old);
      return;
    }
    // The file as opened, whatever its name leads to by now.
    FileIdentity read;
    if (!identityOf(old.file, read)) {
      result.changed = true;
      return;
    }
    // Every byte, those after a 0x1A too.
    ByteString bytes;
    std::string block(kBlockBytes, '\0');
    for (;;) {
      const ReadResult got = readSome(old.file, block.data(), block.size());
      if (got.error != 0) {
        result.readError = got.error;
        return;
      }
      if (got.count == 0) break;
      bytes.append(block, 0, got.count);
      if (bytes.size() > kLargestSettings) break;
    }
    // Grown past what the check read: it is not cut down to that.
    if (bytes.size() > kLargestSettings) {
      result.changed = true;
      return;
    }
    const std::optional<ByteString> text = rewrittenSettings(bytes, rewrite.edits, rewrite.recode);
    if (!bytes.starts_with(prediction.plan.settings.text) || !text) {
      result.changed = true;
      return;
    }
    const unsigned permissions = permissionsOf(old.file);
    // Closed before anything takes its place, which Windows refuses for an open file.
    closeFile(old.file);
    NewFile kept;
    FileIdentity keptIdentity;
    result.writeError = startNewFile(folder, rewrite.keptAs, permissions, kept);
    if (!result.writeError) result.writeError = writeNewFile(kept, bytes);
    if (!result.writeError && !identityOf(kept.file, keptIdentity)) {
      result.writeError = {NewFileStep::Write, EIO};
    }
    if (!result.writeError) result.writeError = finishNewFile(kept);
    if (result.writeError) return;
    NewFile settings;
    result.writeError =
        startNewFile(folder, kConfigFileName, permissions, settings, {.replaces = true});
    if (!result.writeError) result.writeError = writeNewFile(settings, *text);
    if (!result.writeError) result.writeError = replaceWithNewFile(settings, {read, bytes});
    result.changed =
        result.writeError.step == NewFileStep::Name && result.writeError.error == EEXIST;
    // config.dat stays as it is: the old one kept beside it is no copy of anything replaced.
    if (result.writeError) removeIfStill(folder, rewrite.keptAs, keptIdentity);
  });
  return result;
}

}  // namespace

std::vector<FixResult> writeMends(const Prediction& prediction, const WorkFolder& folder) {
  std::vector<FixResult> results;
  // Taken now, so that no allocation can fail once a file is written.
  results.reserve(prediction.findings.size() + 1);
  const auto failed = [&] { return !results.empty() && results.back().failed(); };
  // Copies and links first, config.dat last, so that a --fix cut short leaves config.dat naming
  // what it named, and a later one goes on.
  for (const Finding& finding : prediction.findings) {
    const Mend& mend = finding.mend;
    if (!mend.mends() || failed()) continue;
    if (mend.copy && !mend.copy->reused) {
      results.push_back(writeCopy(finding, *mend.copy, folder, FixStep::Copy));
    }
    if (!mend.link.empty()) {
      const IoError error = makeLink(folder, mend.linkTarget, mend.link);
      if (error == 0 || error == EEXIST) {
        results.push_back({.step = FixStep::Link,
                           .finding = &finding,
                           .writeError = {NewFileStep::Create, error}});
      } else {
        // A file system that makes no link here (FAT, another drive on Windows): a copy of the
        // file, its bytes as they are, made as safely as any.
        const Conversion asItIs{mend.linkTarget, SourceEncoding::EucJp, false, false, mend.link};
        results.push_back(writeCopy(finding, asItIs, folder, FixStep::Link));
        results.back().copied = true;
      }
    }
  }
  if (prediction.settings.done() && !failed()) results.push_back(writeSettings(prediction, folder));
  return results;
}

SettingsRename renameSavedSettings(const Prediction& prediction, const WorkFolder& folder) {
  for (const Finding& finding : prediction.findings) {
    if (finding.mistake != Mistake::FileCannotOpen || finding.file != FileRole::Settings ||
        finding.original.empty()) {
      continue;
    }
    return {finding.original, renameWithoutReplacing(folder, finding.original, kConfigFileName)};
  }
  return {};
}

}  // namespace dictsift
