#include "check/finding_words.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "check/commands.h"
#include "check/setting_words.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// What the words of a finding draw on.
struct Context {
  const Prediction& prediction;
  const Display& display;

  const RunConfig& config() const { return prediction.plan.settings.config; }
  // A token of config.dat, quoted: a file name or a word.
  std::string quoted(std::string_view bytes) const {
    return clipped(bytes,
                   [this](std::string_view shown) { return nameText(shown, '\'', display); });
  }
  // The pattern, quoted: EUC-JP text, as the glosses are.
  std::string pattern(std::string_view bytes) const {
    return clipped(bytes,
                   [this](std::string_view shown) { return patternText(shown, '\'', display); });
  }
  std::string path(std::string_view bytes) const { return pathText(bytes, display); }
  // The bytes in hexadecimal, the first of a long token.
  static std::string hex(std::string_view bytes) {
    return clipped(bytes, [](std::string_view shown) { return hexBytes(shown); });
  }
};

// A UTF-8 character by its code point, and as itself where the display shows it: "𠮟 (U+20B9F)".
std::string characterText(std::string_view character, const Display& display) {
  std::uint32_t code = static_cast<unsigned char>(character.front());
  if (character.size() > 1) code &= 0x3FU >> (character.size() - 1);
  for (const char c : character.substr(1))
    code = (code << 6) | (static_cast<unsigned char>(c) & 0x3FU);
  std::string hex;
  for (std::uint32_t rest = code; rest != 0 || hex.size() < 4; rest >>= 4) {
    hex.insert(hex.begin(), "0123456789ABCDEF"[rest & 0xFU]);
  }
  const std::string point = "U+" + hex;
  return display.utf8 && showsAsItIs(character, display)
             ? std::string(character) + " (" + point + ")"
             : point;
}

// The lines that a conversion from UTF-8 stops at: how many, and the first few with what stops it.
std::string stopLinesText(const Context& c) {
  const EncodingTally& tally = c.prediction.encoding;
  return " dictsift-check --fix writes no copy: " + lineCount(tally.stopLines) + " cannot be " +
         "converted into EUC-JP, so a copy would not be whole: " +
         stopLinesList(tally.stopLines, tally.firstStopLines, c.display) + ". Change or " +
         (tally.stopLines == 1 ? "remove it" : "remove them") + ", then run dictsift-check again.";
}

// Why --fix does not mend it, where a mend is blocked.
std::string noMendText(NoMend blocked, const Context& c) {
  switch (blocked) {
    case NoMend::StopLines:
      return stopLinesText(c);
    case NoMend::NoFreeName:
      return " dictsift-check --fix cannot mend it: every name it could write to is taken.";
    case NoMend::FolderRefuses:
      return " dictsift-check --fix cannot mend it: the working folder lets no file be made in "
             "it.";
    case NoMend::NameTooLong:
      return " dictsift-check --fix cannot mend it: the name it would write to is too long for "
             "this file system.";
    case NoMend::NoEucJpForm:
      return " It holds a character that EUC-JP cannot hold, so no gloss of an EUC-JP dictionary "
             "holds it.";
    case NoMend::NotAscii:
      return " It holds more than ASCII characters, whose bytes in a file name cannot be told, "
             "so dictsift-check --fix leaves it to you: save config.dat as plain text." +
             (c.display.posixShell ? ""s
                                   : " In Notepad, open config.dat, choose Save As, and save it "
                                     "with the encoding UTF-8 (not UTF-8 with BOM, not UTF-16).");
    case NoMend::FindsNothing:
    case NoMend::SettingsLinked:
    case NoMend::SettingsLocked:
    case NoMend::SettingsTooLarge:
    case NoMend::None:
      break;
  }
  return "";
}

// Why --fix leaves config.dat as it is, and the text to write in it instead.
std::string settingsLeftText(const Context& c) {
  const SettingsRewrite& rewrite = c.prediction.settings;
  std::string why;
  switch (rewrite.blocked) {
    case NoMend::SettingsLinked:
      why = "config.dat is a link, which it does not write through";
      break;
    case NoMend::SettingsLocked:
      why = "config.dat may not be written";
      break;
    case NoMend::SettingsTooLarge:
      why = "config.dat is larger than settings ever are";
      break;
    default:
      why = "it has no name free to keep the old config.dat at";
      break;
  }
  return " dictsift-check --fix leaves config.dat as it is (" + why + "): write in it " +
         shownText(rewrite.text, '"', c.display) + ".";
}

// What --fix writes to mend the finding, or why it cannot: "dictsift-check --fix writes a
// converted copy, edict.euc, and names it in config.dat."
std::string mendText(const Finding& finding, const Context& c) {
  const Mend& mend = finding.mend;
  if (mend.blocked != NoMend::None) return noMendText(mend.blocked, c);
  if (!mend.mends()) return "";
  const SettingsRewrite& rewrite = c.prediction.settings;
  const bool named = rewrite.done();
  const std::string inSettings = named ? ", and names it in config.dat" : "";
  std::string what;
  if (mend.copy && mend.copy->reused) {
    const std::string copy = c.path(mend.copy->copy);
    if (!named) return " " + copy + " holds that very conversion already." + settingsLeftText(c);
    what = "names " + copy + " in config.dat: it holds that very conversion";
  } else if (mend.copy) {
    what = "writes a converted copy, " + c.path(mend.copy->copy) + inSettings;
  } else if (!mend.link.empty()) {
    what = "makes " + c.path(mend.link) + (c.display.posixShell ? ", a link" : ", a hard link") +
           " to it" + inSettings;
  } else if (mend.recode == SettingsRecode::DropMark) {
    what = "writes config.dat again without the mark";
  } else if (mend.recode == SettingsRecode::FromUtf16) {
    what = "writes config.dat again as plain text";
  } else if (finding.mistake == Mistake::PatternUtf8) {
    what = "writes the pattern in EUC-JP in config.dat";
  } else if (finding.mistake == Mistake::WordForNumber) {
    what = "writes the numbers in config.dat";
  } else if (finding.mistake == Mistake::EmptyCopy) {
    what = "names " + c.path(finding.original) + " in config.dat again, then converts it";
  } else {
    what = "writes the path without its quotes in config.dat";
  }
  std::string text = " dictsift-check --fix " + what + ".";
  // Only a copy or a link is written where config.dat is left to the user.
  if (named) return text;
  return (mend.copy || !mend.link.empty() ? text : "") + settingsLeftText(c);
}

FindingWords settingsUtf16(const Finding& finding) {
  return {"config.dat is UTF-16 text ("s +
          (finding.marked ? "it begins with ff fe or fe ff, the UTF-16 byte order mark"
                          : "a 00 byte stands beside every other byte") +
          "): dictsift reads plain bytes, and a path holding a 00 byte names no file."};
}

FindingWords pathWithSpace(const Finding& finding, const Context& c) {
  std::string how;
  switch (finding.spaceWritten) {
    case SpaceWritten::Bare:
      break;
    case SpaceWritten::InQuotes:
      how =
          " Quotes do not hold words together here, as they do in a shell: dictsift takes "
          "them as part of the path, so the quotes must go too.";
      break;
    case SpaceWritten::AfterBackslash:
      how =
          " A backslash does not join words here, as it does in a shell: dictsift takes it as "
          "part of the path.";
      break;
  }
  std::string text = settingName(finding.setting) + " reads as " + c.quoted(finding.word) +
                     " and " + c.quoted(finding.next) + " as the next setting, but " +
                     c.quoted(finding.joined) +
                     " is a file: white space separates the settings, so a path cannot hold a "
                     "space." +
                     how;
  return {std::move(text)};
}

FindingWords wordsForNumbers(const Finding& finding, const Context& c) {
  const std::vector<TokenInPlace>& words = finding.tokens;
  std::vector<std::string> places;
  for (const TokenInPlace& w : words) {
    places.push_back(c.quoted(w.word) + " stands where " + settingName(w.setting) + " belongs");
    if (w.numberMeant) {
      places.back() +=
          " (for " + c.quoted(w.word) + " write " + std::to_string(*w.numberMeant) + ")";
    }
  }
  std::string text = listed(places, ", and ");
  const bool keyField = words.front().setting == Setting::KeyField;
  text += ". A word is not a number: " + c.quoted(words.front().word) +
          " reads as 0, and no later token is read" +
          (keyField ? ", so the select mode reads as 0 too: " : ": ") +
          ruleInWords(0, "", c.display) + " keeps every entry.";
  return {text + " " + numbersAdvice()};
}

FindingWords numberCutShort(const Finding& finding, const Context& c) {
  const std::string_view word = finding.word;
  const std::string_view rest = word.substr(finding.numberLength);
  return {c.quoted(word) + " stands where " + settingName(finding.setting) +
          " belongs: the number ends before " + c.quoted(rest) + ", so it reads as " +
          std::string(word.substr(0, finding.numberLength)) + ", and the next token is read from " +
          c.quoted(rest) + " on."};
}

FindingWords numberOutOfRange(const Finding& finding, const Context& c) {
  return {c.quoted(finding.word) + ", where " + settingName(finding.setting) +
          " belongs, lies outside " + std::to_string(kLowestNumber) + " to " +
          std::to_string(kHighestNumber) + ": it reads as 0, and no later token is read."};
}

// A setting that cannot be read reads as 0.
FindingWords missingSetting(const Finding& finding, const Context& c) {
  const Setting missing = finding.setting;
  if (missing == Setting::InputPath || missing == Setting::OutputPath) {
    return {"config.dat ends before " + settingName(missing) +
            ": there is no file to open there, and the run ends with status 1. " + layoutAdvice()};
  }
  const std::string rule = ruleMeaning(0, "", c.display);
  if (missing == Setting::KeyField) {
    return {"config.dat ends before the key field: the key field and the select mode read as 0 (" +
            keyMeaning(0) + ", " + rule + "). " + layoutAdvice()};
  }
  std::string text =
      "config.dat ends before the select mode: it reads as 0 (" + rule + "). " + layoutAdvice();
  if (!c.display.posixShell) {
    // cmd takes a digit right before > for the stream to redirect, and drops it from the line.
    text +=
        " The command prompt takes a 1 right before > for the stream to redirect, and drops it "
        "from the line, so config.dat written there with echo loses its select mode: write it in "
        "Notepad.";
  }
  return {std::move(text)};
}

FindingWords tokensOutOfOrder(const Finding& finding, const Context& c) {
  std::vector<std::string> clues;
  for (const TokenInPlace& clue : finding.tokens) {
    const bool path = clue.setting == Setting::InputPath || clue.setting == Setting::OutputPath;
    clues.push_back(path ? settingName(clue.setting) + " " + c.quoted(clue.word) +
                               " looks like a number"
                         : c.quoted(clue.word) + ", where " + settingName(clue.setting) +
                               " belongs, looks like a path");
  }
  return {"The tokens look out of order: " + listed(clues, ", and ") + ". " + layoutAdvice()};
}

FindingWords ignoredToken(const Finding& finding, const Context& c) {
  const RunConfig& config = c.config();
  if (config.rule == SelectionRule::SelectGlossContains) {
    return {c.quoted(finding.word) + " after the pattern " + c.pattern(config.glossPattern) +
            " is never read: the pattern ends at the first white space, and it cannot hold a "
            "space."};
  }
  return {c.quoted(finding.word) + " after the select mode is never read: a pattern is read only " +
          "under rule " + patternMode() + ", and " +
          ruleInWords(config.selectMode, config.glossPattern, c.display) + " takes none."};
}

FindingWords patternUtf8(const Finding& finding, const Context& c) {
  std::string text = "The pattern " + c.pattern(finding.word) + " (bytes " +
                     Context::hex(finding.word) +
                     ") is UTF-8 text, not EUC-JP: it matches no gloss of an EUC-JP dictionary.";
  if (finding.mend.blocked == NoMend::FindsNothing) {
    // Converting it would change nothing: say where it does occur.
    text +=
        " In EUC-JP it is in no gloss of the dictionary either, so writing it so would keep "
        "nothing; " +
        (finding.wordHits == 0
             ? "it is in no headword or reading either."s
             : "it is in " + groupedCount(finding.wordHits) +
                   (finding.wordHits == 1 ? " headword or reading" : " headwords or readings") +
                   ", where rule " + patternMode() + " does not look: --why " +
                   c.pattern(finding.word) + " tells those lines.");
  }
  return {std::move(text)};
}

FindingWords reportIsInput(const Finding& finding, const Context& c) {
  const std::string what = finding.file == FileRole::Settings
                               ? "config.dat"s
                               : "the dictionary, " + c.path(c.config().inputPath);
  return {"report.euc is " + what + ": the run reads it, then writes its report over it."};
}

FindingWords writtenToInput(const Finding& finding, const Context& c) {
  if (finding.file == FileRole::Report) {
    return {
        "report.euc leads to dictsift's standard input: the report is written into whatever "
        "dictsift reads from, and a file there is replaced. dictsift always writes its report "
        "to report.euc: remove that link."};
  }
  return {"The output path " + c.path(c.config().outputPath) +
          " leads to dictsift's standard input: the lines are written into whatever dictsift "
          "reads from, and a file there is replaced. For the standard output write /dev/stdout."};
}

FindingWords dictionaryMark(const Finding& finding, const Context& c) {
  const std::string path = c.path(c.config().inputPath);
  if (c.prediction.encoding.mark == EncodingMark::Utf8ByteOrderMark) {
    const std::string text =
        path +
        " begins with a UTF-8 byte order mark (bytes ef bb bf), which no EUC-JP text holds: the "
        "first line's first field begins with them, and a first line meant as a comment is none.";
    if (finding.mend.copy || finding.mend.blocked != NoMend::None) return {text};
    return {text + " The conversion below leaves it out."};
  }
  return {path +
          " begins with ff fe or fe ff, the byte order mark of UTF-16 text: dictsift reads "
          "EUC-JP, and each line ends at its first 00 byte."};
}

FindingWords dictionaryUtf8(const Context& c) {
  const EncodingTally& tally = c.prediction.encoding;
  const Utf8Judgement& utf8 = c.prediction.utf8;
  return {c.path(c.config().inputPath) +
          (c.prediction.mostlyUtf8 ? " looks like UTF-8, not EUC-JP: of the "
                                   : " holds UTF-8 text: of the ") +
          lineCount(tally.lines) + " checked, " + groupedCount(utf8.lines) +
          (utf8.lines == 1 ? " is" : " are") + " UTF-8 text (the first: line " +
          groupedCount(utf8.first) + "), and the rules look for EUC-JP bytes."};
}

FindingWords dictionaryNotEucJp(const Context& c) {
  const EncodingTally& tally = c.prediction.encoding;
  return {c.path(c.config().inputPath) + " is not all EUC-JP text: of the " +
          lineCount(tally.lines) + " checked, " + groupedCount(tally.foreignLines) +
          (tally.foreignLines == 1 ? " holds" : " hold") +
          " bytes that no EUC-JP text holds (the first: line " +
          groupedCount(tally.firstForeignLine) + ", byte " + groupedCount(tally.firstForeignByte) +
          ": " + hexBytes(tally.foreignSample) + ")."};
}

FindingWords publishedLayout(const Finding& finding, const Context& c) {
  const LayoutTally& layout = c.prediction.layout;
  const std::string brackets = lenticularBrackets(c.display);
  const bool utf8 = finding.mend.copy && finding.mend.copy->from == SourceEncoding::Utf8;
  const std::string text =
      c.path(c.config().inputPath) + " is laid out as dictionaries are published: of its " +
      groupedCount(layout.lines) + " lines, " + groupedCount(layout.bracketed) +
      " write the reading as [READING] after the headword, and " + groupedCount(layout.lenticular) +
      " hold it in " + brackets + ". dictsift reads a reading only in " + brackets +
      ": on every other line the first field is read as a reading written in kana alone, and the "
      "headword is empty. So the verb and i-adjective rules keep nothing, and ordering by "
      "headword keeps the input order." +
      (utf8 ? " It is UTF-8 text too: the copy converts both." : "");
  return {text};
}

FindingWords emptyCopy(const Finding& finding, const Context& c) {
  return {c.path(c.config().inputPath) + " is empty, and " + c.path(finding.original) +
          " beside it is not: a conversion that did not run leaves an empty copy behind."};
}

FindingWords noLinesOut(const Context& c) {
  if (c.prediction.plan.linesIn == 0) {
    return {
        "Lines In: 0: the dictionary holds no line that is not blank, so the output file will "
        "be empty."};
  }
  return {"Lines Out: 0: no entry passes " +
          ruleInWords(c.config().selectMode, c.config().glossPattern, c.display) +
          ", so the output file will be empty."};
}

FindingWords everyLineOut(const Context& c) {
  return {"Lines Out equals Lines In (" + groupedCount(c.prediction.plan.linesIn) +
          "): every line passes " +
          ruleInWords(c.config().selectMode, c.config().glossPattern, c.display) +
          ", a rule meant to pick a part of the dictionary."};
}

// A file that the run stops at, what it could not do with it, and what that leaves.
FindingWords fileFails(const Finding& finding, const Context& c) {
  const FileRole role = finding.file;
  const std::string_view path = pathOf(c.prediction.plan, role);
  // The dictionary and the output by the path that config.dat gives them, where it gives one.
  const std::string named =
      path.empty()
          ? ""
          : " " + (isFileName(path) ? c.path(path) : clipped(path, [&](std::string_view shown) {
              return nameText(shown, '"', c.display);
            }));
  std::string what;
  std::string leaves;
  switch (role) {
    case FileRole::Settings:
      what = "config.dat";
      leaves =
          "before it touches any other file: it takes its settings from config.dat in the "
          "folder it runs in";
      break;
    case FileRole::Dictionary:
      what = "The dictionary" + named;
      leaves = "and the output file and report.euc are not touched";
      break;
    case FileRole::Output:
      what = "The output file" + named;
      leaves = "after reading the dictionary, and report.euc is not touched";
      break;
    case FileRole::Report:
      what = "report.euc";
      leaves = "after writing the output file whole";
      break;
  }
  const bool writing = role == FileRole::Output || role == FileRole::Report;
  std::string fails;
  switch (finding.mistake) {
    case Mistake::FileCannotRead:
      fails = " cannot be read: ";
      break;
    case Mistake::FileCannotWrite:
      fails = " cannot be written: ";
      break;
    default:
      fails = writing ? " cannot be opened for writing: " : " cannot be opened: ";
      break;
  }
  std::string text = what + fails + reasonText(c.prediction, role, false, c.display) +
                     ". dictsift stops there with status 1, " + leaves + ".";
  if (!finding.original.empty()) {
    text += " " + c.path(finding.original) +
            " is there: an editor added .txt to the name as it saved it. dictsift-check --fix "
            "renames it to config.dat.";
  }
  return {std::move(text)};
}

// config.dat or the dictionary is a named pipe or a device, which the check does not read.
FindingWords leftUnread(const Finding& finding, const Context& c) {
  const std::string what = finding.file == FileRole::Settings
                               ? "config.dat"s
                               : "The dictionary " + c.path(c.config().inputPath);
  if (finding.special == SpecialFile::NamedPipe) {
    return {what +
            " is a named pipe: dictsift waits until a writer opens it, then reads what comes. "
            "This check does not read it, so as not to wait, nor take what is meant for the "
            "run, and cannot tell what the run then does."};
  }
  return {what +
          " is a device: dictsift reads what it gives (from a terminal, what is typed until the "
          "end of the input; from some devices, without end). This check does not read it, and "
          "cannot tell what the run then does."};
}

FindingWords memoryRunsOut(const Context& c) {
  if (c.prediction.checkRanOutOfMemory) {
    return {
        "This check ran out of memory while putting its answer together: what it says of "
        "the run may be incomplete."};
  }
  return {"Memory ran out " + memoryStage(c.prediction) +
          ", here as it would in the run, which holds the same data: dictsift stops with status "
          "2."};
}

}  // namespace

FindingWords wordsOf(const Finding& finding, const Prediction& prediction, const Display& display) {
  const Context c{prediction, display};
  switch (finding.mistake) {
    case Mistake::SettingsByteOrderMark:
      return {
          "config.dat begins with a UTF-8 byte order mark (bytes ef bb bf), which some editors "
          "add: dictsift reads those bytes as the start of the input path, which then names "
          "no file."};
    case Mistake::SettingsUtf16:
      return settingsUtf16(finding);
    case Mistake::CommentInSettings:
      return {c.quoted(finding.word) + " begins with #, and dictsift reads it as " +
              settingName(finding.setting) + "."};
    case Mistake::QuotedToken:
      return {settingName(finding.setting) + " " + c.quoted(finding.word) +
              " is in quotes, and dictsift takes the quotes as part of it."};
    case Mistake::PathWithSpace:
      return pathWithSpace(finding, c);
    case Mistake::WordForNumber:
      return wordsForNumbers(finding, c);
    case Mistake::NumberCutShort:
      return numberCutShort(finding, c);
    case Mistake::NumberOutOfRange:
      return numberOutOfRange(finding, c);
    case Mistake::MissingSetting:
      return missingSetting(finding, c);
    case Mistake::TokensOutOfOrder:
      return tokensOutOfOrder(finding, c);
    case Mistake::IgnoredToken:
      return ignoredToken(finding, c);
    case Mistake::EmptyPattern:
      return {"Rule " + patternMode() +
              " has no pattern after it: the pattern is empty, and every entry is kept. Write the "
              "text to look for after " +
              patternMode() + "."};
    case Mistake::PatternUtf8:
      return patternUtf8(finding, c);
    case Mistake::PatternNotEucJp:
      return {"The pattern " + escapedBytes(finding.word, '\'') + " (bytes " +
              Context::hex(finding.word) +
              ") holds bytes that no EUC-JP text holds: it matches only a gloss that holds those "
              "very bytes."};
    case Mistake::OutputIsDash:
      return {
          "The output path is '-': dictsift writes to a file named '-' in the folder, not to "
          "the standard output."};
    case Mistake::OutputIsDictionary:
      return {"The output path names the dictionary: " + c.path(c.config().outputPath) +
              " will be replaced by the selected lines (dictsift reads it whole first), and every "
              "other line of it is lost."};
    case Mistake::OutputIsReport:
      return {
          "The output path names report.euc: it receives the selected lines first, and then "
          "the report replaces them."};
    case Mistake::OutputIsSettings:
      return {
          "The output path names config.dat: it will be replaced by the selected lines, and "
          "the next run reads those as its settings."};
    case Mistake::WrittenToInput:
      return writtenToInput(finding, c);
    case Mistake::ReportIsInput:
      return reportIsInput(finding, c);
    case Mistake::DictionaryMark:
      return dictionaryMark(finding, c);
    case Mistake::DictionaryUtf8:
      return dictionaryUtf8(c);
    case Mistake::DictionaryNotEucJp:
      return dictionaryNotEucJp(c);
    case Mistake::PublishedLayout:
      return publishedLayout(finding, c);
    case Mistake::EmptyCopy:
      return emptyCopy(finding, c);
    case Mistake::NoLinesOut:
      return noLinesOut(c);
    case Mistake::EveryLineOut:
      return everyLineOut(c);
    case Mistake::InputLeftUnread:
      return leftUnread(finding, c);
    case Mistake::FileCannotOpen:
    case Mistake::FileCannotRead:
    case Mistake::FileCannotWrite:
      return fileFails(finding, c);
    case Mistake::MemoryRunsOut:
      break;
  }
  return memoryRunsOut(c);
}

std::string stopLinesList(std::uint64_t count, const std::vector<StopLine>& first,
                          const Display& display) {
  std::string text;
  for (const StopLine& stop : first) {
    if (!text.empty()) text += "; ";
    text += "line " + groupedCount(stop.number);
    if (stop.bytes.empty()) continue;
    text += stop.character
                ? " holds " + characterText(stop.bytes, display) + ", which EUC-JP cannot hold"
                : " is not UTF-8 text (bytes " + hexBytes(stop.bytes) + ")";
  }
  if (count > first.size()) text += "; and more";
  return text;
}

std::string findingText(const Finding& finding, const Prediction& prediction,
                        const Display& display) {
  const FindingWords words = wordsOf(finding, prediction, display);
  const MistakeText& table = mistakeText(finding.mistake);
  const std::string_view advice =
      !display.posixShell && !table.windowsAdvice.empty() ? table.windowsAdvice : table.advice;
  // Advice on mending it by hand goes only where --fix does not mend it.
  const bool withAdvice = !advice.empty() && !finding.mend.mends();
  const std::string said = words.text + (withAdvice ? " " + std::string(advice) : ""s) +
                           mendText(finding, Context{prediction, display});
  std::string text = wrapped(said, "  - ", "    ");
  // What follows from it, each in its own words.
  for (const Finding& note : finding.notes) {
    text += wrapped(wordsOf(note, prediction, display).text, "    + ", "      ");
  }
  return text;
}

std::string reasonText(const Prediction& prediction, FileRole role, bool withPath,
                       const Display& display) {
  const std::string_view path = pathOf(prediction.plan, role);
  if (path.empty()) {
    return role == FileRole::Dictionary ? "config.dat names no dictionary"
                                        : "config.dat names no output file";
  }
  if (path.find('\0') != std::string_view::npos) {
    const auto show = [&](std::string_view shown) { return nameText(shown, '"', display); };
    return (withPath ? clipped(path, show) + ": " : ""s) +
           "the path holds a 00 byte, which no file name can hold";
  }
  const FileInPlan& file = fileIn(prediction.plan, role);
  std::string reason =
      (withPath ? pathText(path, display) + ": " : ""s) + std::strerror(file.error);
  const bool writing = role == FileRole::Output || role == FileRole::Report;
  if (!writing || file.step != FileStep::CannotWrite) return reason;
  const WriteJudgement& judgement = writeOf(prediction, role).judgement;
  if (file.error == ENOSPC && judgement.target == WriteTarget::Device) {
    reason += " (every write to it fails)";
  } else if (file.error == EFBIG) {
    reason += " (past the file-size limit of " + groupedCount(judgement.sizeLimit) +
              " bytes that this shell sets)";
  }
  return reason;
}

std::string memoryStage(const Prediction& prediction) {
  switch (prediction.plan.stage) {
    case RunStage::Settings:
      return "while reading config.dat";
    case RunStage::Dictionary:
      return "while reading the dictionary";
    case RunStage::Ordering:
      return "while putting the kept lines in order";
    case RunStage::Writing:
      break;
  }
  // Only the check itself runs out once the plan is whole.
  return "while checking";
}

}  // namespace dictsift
