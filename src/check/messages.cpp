/*
 * Turns the results of a check into the text that the user reads, and returns each piece as a
 * string without printing it. predictionText is the top of the main path: it joins the settings,
 * the files, the counts, the mistakes and the outcome, leaving out the parts that the prediction
 * holds no data for. The functions that return a Finding pair a mistake with its wording and, for
 * some, a shell command; findingText later lays them out. File names, patterns and words of
 * unknown encoding go through bytesText, which escapes what cannot be shown, so that control bytes
 * in them do not reach the terminal raw. Nothing is remembered between calls; the same bytes can
 * still read differently, because readableBytes asks whether the terminal is UTF-8.
 */
#include "check/messages.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "index/selection_rules.h"
#include "io/text_code.h"
#include "output/run_report.h"
#include "parse/byte_string.h"
#include "parse/entry_line_parser.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// Holds for text that goes through wrapped. Commands, the help text and the settings and files
// sections are not folded to it.
constexpr std::size_t kLineWidth = 78;
constexpr const char* kUsage =
    "Usage: dictsift-check [-h|--help] [--version] [--why WORD] [FOLDER]\n";
constexpr const char* kHex = "0123456789ABCDEF";

// Space counts as printable, and 7F (delete) does not. The parameter is unsigned so that bytes
// from 80 up compare as large numbers, not as negative ones.
bool isPrintableAscii(unsigned char b) {
  return b >= 0x20 && b <= 0x7E;
}

// True for an empty string, so an empty setting is shown without a "(bytes ...)" part.
bool isPrintableAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (!isPrintableAscii(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Appends one byte in a visible form. A quote of '\0' means that the text stands without quotes: a
// backslash is then written as it is, while control bytes and bytes from 80 up are still escaped.
// With the quote " the byte " becomes \" and a backslash becomes two.
void appendEscaped(std::string& text, unsigned char b, char quote) {
  if (b == '\t') {
    text += "\\t";
  } else if (b == '\r') {
    text += "\\r";
  } else if (b == '\n') {
    text += "\\n";
  } else if (quote != '\0' && (b == '\\' || b == static_cast<unsigned char>(quote))) {
    text += '\\';
    text += static_cast<char>(b);
  } else if (isPrintableAscii(b)) {
    text += static_cast<char>(b);
  } else {
    // Two digits in every case, one for each half of the byte: for 1B, the halves 1 and 11 pick
    // '1' and 'B', which gives \x1B.
    text += "\\x";
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
}

// The length of the EUC-JP character that begins at p, or 0 when none does.
std::size_t eucJpCharAt(std::string_view bytes, std::size_t p) {
  // The window of three bytes may cut the next character in two. That does no harm: a bad byte
  // found at or after `length` belongs to what follows, so the character at p is still whole. In
  // A4 A2 41, for example, length is 2 and the 41 has no say.
  const std::size_t bad = firstNonEucJpByte(bytes.substr(p, 3));
  const std::size_t length = byteAt(bytes, p) == 0x8F ? 3 : 2;
  return bad >= length || bad == std::string_view::npos ? length : 0;
}

// The length of the run of EUC-JP characters of two or three bytes that begins at p.
std::size_t eucJpRunAt(std::string_view bytes, std::size_t p) {
  std::size_t end = p;
  // When the run reaches the end of the text, byteAt is asked for the index one past the last
  // byte, and its answer has to stop the loop.
  while (byteAt(bytes, end) >= 0x80) {
    const std::size_t length = eucJpCharAt(bytes, end);
    if (length == 0) break;
    end += length;
  }
  return end - p;
}

// The common base of readableBytes and visibleBytes. It walks the bytes from left to right and, at
// each position, either converts a run of EUC-JP characters to UTF-8 or escapes a single byte.
// With asCharacters false no byte is converted, so the result is plain ASCII whatever comes in.
std::string bytesText(std::string_view bytes, char quote, bool asCharacters) {
  std::string text;
  if (quote != '\0') text += quote;
  // A byte order mark is shown as the bytes it is, whatever they would read as.
  const std::size_t mark = encodingMark(bytes) == EncodingMark::Utf8ByteOrderMark ? 3 : 0;
  for (std::size_t p = 0; p < mark; ++p) appendEscaped(text, byteAt(bytes, p), quote);
  for (std::size_t p = mark; p < bytes.size();) {
    const unsigned char b = byteAt(bytes, p);
    // A run of characters is converted at once; when one of them has no UTF-8 form, its first
    // character alone, then the rest.
    const std::size_t run = b >= 0x80 && asCharacters ? eucJpRunAt(bytes, p) : 0;
    if (run > 0) {
      auto utf8 = convertText(bytes.substr(p, run), TextCode::EucJp, TextCode::Utf8);
      std::size_t taken = run;
      if (!utf8) {
        // The run was not empty, so a character begins at p and this length is 2 or 3, not 0.
        // Taking just that one keeps a single unconvertible character from turning the whole run
        // into escapes.
        taken = eucJpCharAt(bytes, p);
        utf8 = convertText(bytes.substr(p, taken), TextCode::EucJp, TextCode::Utf8);
      }
      if (utf8) {
        text += *utf8;
      } else {
        // The character is well formed but has no UTF-8 form, so its two or three bytes are shown
        // as escapes.
        for (std::size_t i = 0; i < taken; ++i) appendEscaped(text, byteAt(bytes, p + i), quote);
      }
      // `taken` is at least 2 here, so the loop moves on even when nothing could be converted.
      p += taken;
      continue;
    }
    // Reached by ASCII bytes, by bytes from 80 up that begin no EUC-JP character, and by every
    // byte after the mark when asCharacters is false. One byte is taken, so a character that
    // starts right after a stray byte is still recognised.
    appendEscaped(text, b, quote);
    ++p;
  }
  if (quote != '\0') text += quote;
  return text;
}

std::string quoted(std::string_view bytes) {
  return readableBytes(bytes, '"');
}

std::string singleQuoted(std::string_view bytes) {
  return readableBytes(bytes, '\'');
}

// A path as the run would use it: readable, and quoted only when it is empty.
std::string pathText(std::string_view path) {
  // The two quote marks stand in for an empty path, which would otherwise leave a gap in the
  // sentence around it.
  return path.empty() ? "\"\""s : readableBytes(path, '\0');
}

// A setting's bytes, quoted, and in hexadecimal too when some of them are not printable ASCII.
std::string settingBytes(std::string_view bytes) {
  std::string text = quoted(bytes);
  // The hexadecimal form tells apart bytes that look alike or cannot be shown: A4 A2 is followed
  // by "(bytes a4 a2)".
  if (!isPrintableAscii(bytes)) text += " (bytes " + hexBytes(bytes) + ")";
  return text;
}

// The names are written to stand in the middle of a sentence, with their article. The last case
// leaves the switch so that the function returns a string on every path.
std::string settingName(Setting setting) {
  switch (setting) {
    case Setting::InputPath:
      return "the input path";
    case Setting::OutputPath:
      return "the output path";
    case Setting::KeyField:
      return "the key field";
    case Setting::SelectMode:
      return "the select mode";
    case Setting::GlossPattern:
      break;
  }
  return "the pattern";
}

// The number goes through ruleForMode first, so the name tells which rule is applied, not which
// number was written. glossPattern matters for the rule on glosses alone.
std::string ruleName(std::int32_t selectMode, std::string_view glossPattern) {
  switch (ruleForMode(selectMode)) {
    case SelectionRule::SelectVerbs:
      return "verbs";
    case SelectionRule::SelectAdjectives:
      return "i-adjectives";
    case SelectionRule::SelectGlossContains:
      return "glosses holding " + singleQuoted(glossPattern);
    case SelectionRule::SelectAll:
      break;
  }
  return "everything";
}

std::string lineCount(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// The columns that a word takes on a terminal: one for each character, two for the characters
// of three and four bytes in UTF-8, which are the wide Japanese ones here.
std::size_t columnsOf(std::string_view word) {
  std::size_t columns = 0;
  for (const char c : word) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes 80 to BF continue a character and add nothing, so a character is counted at its first
    // byte. For E3 81 82 the E3 passes both tests and gives 2 columns; for C3 A9 the C3 passes
    // just this one and gives 1.
    if (b < 0x80 || b >= 0xC0) ++columns;
    if (b >= 0xE1) ++columns;
  }
  return columns;
}

// Wraps text into lines of at most kLineWidth columns, the first starting with `first` and the
// others with `rest`.
std::string wrapped(std::string_view text, std::string_view first, std::string_view rest) {
  std::string result(first);
  // Counts bytes, not columns, which agree because the callers pass prefixes of plain ASCII.
  std::size_t column = first.size();
  bool lineStart = true;
  while (!text.empty()) {
    // Splits at single spaces, so two spaces in a row give an empty word between them. A space at
    // the very end of the text is dropped, since nothing is left to start another round.
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    // The 1 is the space before the word. At column 70 a word of 7 columns still fits (70 + 1 + 7
    // = 78) and one of 8 goes to the next line. The lineStart test keeps a word wider than a whole
    // line from breaking again and again: it stands uncut and overruns the width.
    if (!lineStart && column + 1 + columnsOf(word) > kLineWidth) {
      result += '\n';
      result += rest;
      column = rest.size();
      lineStart = true;
    }
    if (!lineStart) {
      result += ' ';
      ++column;
    }
    result += word;
    column += columnsOf(word);
    lineStart = false;
  }
  return result + "\n";
}

std::string settingsSection(const RunConfig& config) {
  std::string text = "Settings, as read from config.dat:\n";
  text += "  input path   " + settingBytes(config.inputPath) + "\n";
  text += "  output path  " + settingBytes(config.outputPath) + "\n";
  text += "  key field    " + std::to_string(config.keyField) + " (" + keyMeaning(config.keyField) +
          ")\n";
  text += "  select mode  " + std::to_string(config.selectMode) + " (" +
          ruleMeaning(config.selectMode, config.glossPattern) + ")\n";
  // Under other rules no pattern takes part in the selection, so the line is left out instead of
  // showing an empty value.
  if (config.selectMode == kSelectGlossContainsMode) {
    text += "  pattern      " + settingBytes(config.glossPattern) + "\n";
  }
  return text;
}

// Why the run cannot go on at a file, after the file's path when withPath holds.
std::string reasonText(const FilePlan& plan, bool withPath) {
  // The checks run from the settings inwards: a path that is empty or holds a 00 byte explains the
  // failure better than the system's error text, so plan.error is consulted last.
  if (plan.path.empty()) {
    return plan.role == FileRole::Dictionary ? "config.dat names no dictionary"
                                             : "config.dat names no output file";
  }
  // The path is quoted here, not passed to pathText, so that the \x00 in it stands between clear
  // limits.
  if (plan.path.find('\0') != std::string::npos) {
    return (withPath ? quoted(plan.path) + ": " : ""s) +
           "the path holds a 00 byte, which no file name can hold";
  }
  // plan.error has to be an errno value. The text of strerror is copied into the string at once,
  // because a later call may overwrite its buffer.
  std::string reason = (withPath ? pathText(plan.path) + ": " : ""s) + std::strerror(plan.error);
  // On a disk this error means that space has run out and can be freed; on a device such as
  // /dev/full it comes back for every write, so the reader is told that trying again is no use.
  if (plan.fate == Fate::CannotWrite && plan.error == ENOSPC &&
      plan.target == WriteTarget::Device) {
    reason += " (every write to it fails)";
  }
  return reason;
}

// What the run writes into a file: the report, or the kept lines, counted once they are known.
std::string contentText(const FilePlan& plan, const Prediction& prediction) {
  if (plan.role == FileRole::Report) return "the report";
  // Before the counting is done plan.lines means nothing yet, so no number is shown.
  return prediction.counted ? lineCount(plan.lines) : "the selected lines"s;
}

// Each text brings its own leading space or comma, because fateText appends it directly after the
// content.
std::string whereWritten(const FilePlan& plan) {
  switch (plan.target) {
    case WriteTarget::StandardStream:
      return " on dictsift's own standard output or error (a file it is redirected to is emptied "
             "first; a closed pipe gives status 1)";
    case WriteTarget::NamedPipe:
      return ", once a reader opens the pipe (dictsift waits for one)";
    default:
      return " (a device: nothing is created or emptied)";
  }
}

// Where a file is created through a link that leads nowhere yet; empty for any other file.
std::string linkText(const FilePlan& plan) {
  if (plan.linkTarget.empty()) return "";
  return " (at " + pathText(plan.linkTarget) + ", where the link leads)";
}

std::string fileLine(std::string_view role, const FilePlan& plan, const Prediction& prediction) {
  std::string line = "  " + std::string(role);
  // Pads the role so that the paths line up in one column. The longest role, "dictionary", takes 2
  // + 10 = 12 of the 14 places; a role of more than 12 letters would be cut off here.
  line.resize(14, ' ');
  return line + pathText(plan.path) + ": " + fateText(plan, prediction) + "\n";
}

std::string filesSection(const Prediction& prediction) {
  std::string text = "Files, in the order dictsift uses them:\n";
  text += fileLine("settings", prediction.settings, prediction);
  // Without settings there are no paths to speak of, so the list ends after config.dat itself.
  if (!prediction.config) return text;
  text += fileLine("dictionary", prediction.dictionary, prediction);
  text += fileLine("output", prediction.output, prediction);
  text += fileLine("report", prediction.report, prediction);
  return text;
}

std::string reportSection(const Prediction& prediction) {
  std::string text = prediction.reportWritten
                         ? "The report, in its own words:\n"s
                         : "The counts, as a report would hold them (dictsift stops before it "
                           "writes one):\n"s;
  // The wording comes from runReportLines, so it is not repeated here. The elements 1 and 2 are
  // the lines shown; element 0 is left out.
  const ReportLines lines = runReportLines(prediction.linesIn, prediction.linesOut);
  return text + "  " + lines[1] + "\n  " + lines[2] + "\n";
}

std::string mistakesSection(const Prediction& prediction) {
  if (prediction.findings.empty()) return "No mistake found.\n";
  std::string text = "Mistakes found:\n";
  for (const Finding& finding : prediction.findings) text += findingText(finding);
  return text;
}

// Returns the first plan that failed, in the order in which dictsift uses the files, since that
// failure is the one that ends the run. The pointer leads into `prediction` and is valid no longer
// than it; it is null when no plan failed.
const FilePlan* failedPlan(const Prediction& prediction) {
  for (const FilePlan* plan :
       {&prediction.settings, &prediction.dictionary, &prediction.output, &prediction.report}) {
    if (plan->fate == Fate::CannotOpen || plan->fate == Fate::CannotRead ||
        plan->fate == Fate::CannotWrite) {
      return plan;
    }
  }
  return nullptr;
}

// Where memory ran out: the output is judged once the dictionary has been read and ordered.
std::string memoryStage(const Prediction& prediction) {
  // A settings file that is not marked as read was not finished, so memory ran out there.
  // Otherwise the dictionary is what was being read.
  if (prediction.settings.fate != Fate::Read) return "while reading config.dat";
  return "while reading the dictionary";
}

// For a finding with no command. findingText leaves out command, then and thenLine when they are
// empty.
Finding finding(Mistake mistake, std::string text) {
  return {mistake, std::move(text)};
}

// For a finding with a command to copy. `then` is a sentence that is wrapped below the command,
// and thenLine is a line to copy, printed as it is.
Finding finding(Mistake mistake, std::string text, std::string command, std::string then = "",
                std::string thenLine = "") {
  return {mistake, std::move(text), std::move(command), std::move(then), std::move(thenLine)};
}

// The sed expression that turns a reading written as [READING] after the first field and one
// space into 【READING】: the bytes A1 DA and A1 DB, written as escapes so that the command is
// plain ASCII, run in the C locale so that sed takes every byte as it is.
constexpr const char* kBracketsToLenticular =
    "s/^\\([^ ]*\\) \\[\\([^]]*\\)\\]/\\1 \\xA1\\xDA\\2\\xA1\\xDB/";

// EucJp would come out as "UTF-8" here; conversionCommand returns before it asks for the name in
// that case.
const char* iconvName(SourceEncoding from) {
  return from == SourceEncoding::Utf16 ? "UTF-16" : "UTF-8";
}

// A name in the working folder for the file at path, with a hyphen for each space: a name that
// config.dat can hold.
std::string withoutSpaces(std::string_view path) {
  // The folder part is dropped as well as the spaces: "/data/my words.euc" becomes "my-words.euc".
  // pathWithSpace relies on this, because its link has to lie in the working folder.
  const std::size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  return name;
}

// What config.dat should hold to read the converted copy, the other settings as they are.
// config.dat knows no quoting: each setting is written as its bytes, which hold no white space.
std::string settingsWith(std::string_view inputPath, const RunConfig& config) {
  // The order is the one in which the settings are read: input, output, key field, select mode,
  // then the pattern. The bytes go in raw, without shellWord, since quotes would become part of a
  // setting.
  std::string line = std::string(inputPath) + " " + std::string(config.outputPath) + " " +
                     std::to_string(config.keyField) + " " + std::to_string(config.selectMode);
  if (config.selectMode == kSelectGlossContainsMode) line += " " + std::string(config.glossPattern);
  return line;
}

}  // namespace

// Shows characters on a UTF-8 terminal and escapes elsewhere. It reads the bytes as EUC-JP, so it
// suits text that is expected to be in that encoding.
std::string readableBytes(std::string_view bytes, char quote) {
  return bytesText(bytes, quote, terminalIsUtf8());
}

// For bytes known not to be EUC-JP, or typed in another encoding. Reading them as EUC-JP could
// show a wrong character: C3 A9 is é in UTF-8 but also forms an EUC-JP pair. Here it gives
// \xC3\xA9 on every terminal.
std::string visibleBytes(std::string_view bytes, char quote) {
  return bytesText(bytes, quote, false);
}

std::string hexBytes(std::string_view bytes) {
  static constexpr char kLowerHex[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += kLowerHex[b >> 4];
    text += kLowerHex[b & 0x0F];
  }
  return text;
}

std::string groupedCount(std::uint64_t count) {
  std::string digits = std::to_string(count);
  // Works from the right, so that an inserted comma does not shift the places still to come. For
  // 1234567, `at` is 7 and then 4: "1234,567", then "1,234,567"; at 1 the loop ends. Up to three
  // digits stay as they are.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

// keyInWords splits this text at its first ": ", so that separator has to stay between the number
// and the meaning. A number that names no field is described too, not refused.
std::string keyMeaning(std::int32_t keyField) {
  const std::string key = "key " + std::to_string(keyField) + ": ";
  switch (keyField) {
    case kKeyHeadword:
      return key + "headword";
    case kKeyReading:
      return key + "reading";
    case kKeyGloss:
      return key + "gloss";
    default:
      return key + "no field, so every key is empty and the lines keep their input order";
  }
}

std::string ruleMeaning(std::int32_t selectMode, std::string_view glossPattern) {
  return "rule " + std::to_string(selectMode) + ": " + ruleName(selectMode, glossPattern);
}

// Reshapes the text of keyMeaning for use within a sentence: "key 0: headword" becomes "key 0
// (headword)".
std::string keyInWords(std::int32_t keyField) {
  const std::string meaning = keyMeaning(keyField);
  const std::size_t colon = meaning.find(": ");
  return meaning.substr(0, colon) + " (" + meaning.substr(colon + 2) + ")";
}

std::string lenticularBrackets() {
  // A terminal that is not UTF-8 may be unable to show the two characters, so they are described
  // by name and by their EUC-JP bytes.
  return terminalIsUtf8() ? "\u3010\u3011" : "lenticular brackets (a1 da, a1 db)";
}

std::string ruleInWords(std::int32_t selectMode, std::string_view glossPattern) {
  return "rule " + std::to_string(selectMode) + " (" + ruleName(selectMode, glossPattern) + ")";
}

// Returns bytes as one word of a POSIX shell command, unquoted when that is enough, so that
// ordinary commands stay easy to read. Spaces, shell signs, bytes from 80 up and an empty string
// lead to single quotes; the empty string becomes ''.
std::string shellWord(std::string_view bytes) {
  const auto safe = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_./,+=:@%").find(c) != std::string_view::npos;
  };
  bool plain = !bytes.empty() && !bytes.starts_with('-');
  for (const char c : bytes) plain = plain && safe(c);
  if (plain) return std::string(bytes);
  // In single quotes every byte stands for itself but the quote, which closes them.
  std::string word = "'";
  // A quote inside the word closes the quoted part, adds an escaped quote and opens a new part:
  // it's becomes 'it'\''s'.
  for (const char c : bytes) word += c == '\'' ? "'\\''"s : std::string(1, c);
  return word + "'";
}

// Proposes a name for the converted copy that differs from the source. "words" gives "words.euc";
// "words.euc" already has the ending and gives "words.converted.euc". A caller that finds a name
// taken can raise `attempt`: 1 gives "words-2.euc", 2 gives "words-3.euc".
std::string convertedName(std::string_view path, unsigned attempt) {
  constexpr std::string_view kEuc = ".euc";
  const std::string stem =
      path.ends_with(kEuc) ? std::string(path.substr(0, path.size() - kEuc.size())) + ".converted"
                           : std::string(path);
  if (attempt == 0) return stem + std::string(kEuc);
  return stem + "-" + std::to_string(attempt + 1) + std::string(kEuc);
}

// Builds one shell line that writes a converted copy of `source`. It has up to three stages: tail
// drops the mark, iconv changes the encoding, sed rewrites the brackets. File names go through
// shellWord, so a name with spaces stays one word.
std::string conversionCommand(std::string_view source, const ConvertedCopy& copy,
                              SourceEncoding from, bool brackets) {
  const std::string file = shellWord(source);
  const std::string out = shellWord(copy.name);
  const std::string sed = "LC_ALL=C sed '"s + kBracketsToLenticular + "' ";
  // tail leaves out the byte order mark, the file's first three bytes, and hands on the rest.
  const std::string lead = copy.dropMark ? "tail -c +4 " + file + " | " : "";
  // After a tail stage the data arrives through the pipe, so the next command must not be given
  // the file name: it would read the file again, mark included.
  const std::string input = copy.dropMark ? "" : file + " ";
  // The text is in the right encoding already, so sed is the whole conversion and writes the copy
  // directly. `brackets` is not looked at here.
  if (from == SourceEncoding::EucJp) return lead + sed + input + "> " + out;
  // The converted text goes to a part file first: when a character has no EUC-JP form, iconv
  // says so and fails, and the chain stops before the copy is written.
  const std::string part = shellWord(copy.name + ".part");
  const std::string iconv =
      lead + "iconv -f " + iconvName(from) + " -t EUC-JP " + input + "> " + part;
  // The part file matters also when the copy has the name of its source, as with config.dat:
  // redirecting straight to that name would empty the file before iconv could read it. The result
  // is "iconv ... config.dat > config.dat.part && mv config.dat.part config.dat".
  if (!brackets) return iconv + " && mv " + part + " " + out;
  // rm comes last in the chain, so the part file is kept when sed fails.
  return iconv + " && " + sed + part + " > " + out + " && rm " + part;
}

Finding settingsByteOrderMark() {
  return finding(Mistake::SettingsByteOrderMark,
                 "config.dat begins with a UTF-8 byte order mark (bytes ef bb bf), which some "
                 "editors add: dictsift reads those bytes as the start of the input path, which "
                 "then names no file.");
}

// `marked` changes just the evidence given to the reader. The command is the same in both cases
// and replaces config.dat itself.
Finding settingsUtf16(bool marked) {
  return finding(Mistake::SettingsUtf16,
                 "config.dat is UTF-16 text ("s +
                     (marked ? "it begins with ff fe or fe ff, the UTF-16 byte order mark"
                             : "a 00 byte stands beside every other byte") +
                     "): dictsift reads plain bytes, and a path holding a 00 byte names no file.",
                 conversionCommand("config.dat", {"config.dat"}, SourceEncoding::Utf16, false));
}

Finding commentInSettings(Setting setting, std::string_view word) {
  return finding(Mistake::CommentInSettings, singleQuoted(word) +
                                                 " begins with #, and dictsift reads it as " +
                                                 settingName(setting) + ".");
}

Finding quotedToken(Setting setting, std::string_view word) {
  return finding(Mistake::QuotedToken, settingName(setting) + " " + singleQuoted(word) +
                                           " is in quotes, and dictsift takes the quotes as part "
                                           "of it.");
}

// `joined` is the file name as it was meant, put together again from `path` and `next`. The advice
// is a symbolic link with a name free of spaces. A relative link target is resolved from the
// folder of the link, so the link is made in the working folder, where `joined` already leads to
// the file.
Finding pathWithSpace(Setting setting, std::string_view path, std::string_view next,
                      std::string_view joined) {
  return finding(Mistake::PathWithSpace,
                 settingName(setting) + " reads as " + singleQuoted(path) + " and " +
                     singleQuoted(next) + " as the next setting, but " + singleQuoted(joined) +
                     " is a file: white space separates the settings, so a path cannot hold a "
                     "space.",
                 "ln -s " + shellWord(joined) + " " + shellWord(withoutSpaces(joined)),
                 "Then name " + pathText(withoutSpaces(joined)) + " in config.dat.");
}

// Needs at least one word, because front() is read below. The words are expected in the order of
// the settings.
Finding wordsForNumbers(const std::vector<WordInPlace>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const WordInPlace& w = words[i];
    // Two words are joined by ", and "; of three, the first two are joined by ", " and the last by
    // ", and ".
    if (i > 0) text += i + 1 == words.size() ? ", and " : ", ";
    text += singleQuoted(w.word) + " stands where " + settingName(w.setting) + " belongs";
    if (w.numberMeant)
      text += " (for " + singleQuoted(w.word) + " write " + std::to_string(*w.numberMeant) + ")";
  }
  // The first word decides the outcome, since reading stops at it. When it stands at the key
  // field, the select mode is lost as well and the text has to say so.
  const bool keyField = words.front().setting == Setting::KeyField;
  text += ". A word is no number: " + singleQuoted(words.front().word) +
          " reads as 0, and no later token is read" +
          (keyField ? " (so the select mode reads as 0 too, and every entry is kept)."s
                    : ", so every entry is kept."s);
  return finding(Mistake::WordForNumber, text);
}

// numberLength is the length of the leading part that reads as a number, and it must not exceed
// the length of the word, or substr throws. For "1x" and 1 the text says that it reads as 1 and
// that the next token is read from 'x' on.
Finding numberCutShort(Setting setting, std::string_view word, std::size_t numberLength) {
  return finding(Mistake::NumberCutShort,
                 singleQuoted(word) + " stands where " + settingName(setting) +
                     " belongs: the number ends before " + singleQuoted(word.substr(numberLength)) +
                     ", so it reads as " + std::string(word.substr(0, numberLength)) +
                     ", and the next token is read from " +
                     singleQuoted(word.substr(numberLength)) + " on.");
}

Finding numberOutOfRange(Setting setting, std::string_view word) {
  // The limits are taken from std::int32_t, the type in which the key field and the select mode
  // are passed around: -2147483648 to 2147483647.
  constexpr auto kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr auto kHighest = std::numeric_limits<std::int32_t>::max();
  return finding(Mistake::NumberOutOfRange,
                 singleQuoted(word) + ", where " + settingName(setting) +
                     " belongs, lies outside " + std::to_string(kLowest) + " to " +
                     std::to_string(kHighest) + ": it reads as 0, and no later token is read.");
}

// Takes the first setting that is missing; those after it are missing too, which is why the text
// for the key field also covers the select mode. A missing pattern is not handled here but has
// emptyPattern.
Finding missingSetting(Setting firstMissing) {
  if (firstMissing == Setting::InputPath || firstMissing == Setting::OutputPath) {
    return finding(Mistake::MissingSetting,
                   "config.dat ends before " + settingName(firstMissing) +
                       ": there is no file to open there, and the run ends with status 1.");
  }
  if (firstMissing == Setting::KeyField) {
    return finding(Mistake::MissingSetting,
                   "config.dat ends before the key field: the key field and the select mode read "
                   "as 0 (key 0: headword, rule 0: everything).");
  }
  return finding(Mistake::MissingSetting,
                 "config.dat ends before the select mode: it reads as 0 (rule 0: everything).");
}

// A part of a sentence without a full stop, as is numberLikePathClue: tokensOutOfOrder joins such
// clues and ends the sentence.
std::string pathLikeNumberClue(Setting setting, std::string_view path) {
  return settingName(setting) + " " + singleQuoted(path) + " looks like a number";
}

std::string numberLikePathClue(Setting setting, std::string_view word) {
  return singleQuoted(word) + ", where " + settingName(setting) + " belongs, looks like a path";
}

Finding tokensOutOfOrder(const std::vector<std::string>& clues) {
  std::string text = "The tokens look out of order: ";
  for (std::size_t i = 0; i < clues.size(); ++i) {
    if (i > 0) text += i + 1 == clues.size() ? ", and " : ", ";
    text += clues[i];
  }
  return finding(Mistake::TokensOutOfOrder, text + ".");
}

Finding ignoredToken(std::string_view word, std::int32_t selectMode,
                     std::string_view glossPattern) {
  // Under the rule with a pattern, the extra token is probably the rest of a pattern with a space
  // in it; under other rules it is a pattern that nothing asks for. The two need different
  // explanations.
  if (selectMode == kSelectGlossContainsMode) {
    return finding(Mistake::IgnoredToken,
                   singleQuoted(word) + " after the pattern " + singleQuoted(glossPattern) +
                       " is never read: the pattern ends at the first white space, and it cannot "
                       "hold a space.");
  }
  return finding(Mistake::IgnoredToken,
                 singleQuoted(word) +
                     " after the select mode is never read: a pattern is read only under rule "
                     "100, and " +
                     ruleInWords(selectMode, glossPattern) + " takes none.");
}

Finding emptyPattern() {
  return finding(Mistake::EmptyPattern,
                 "Rule 100 has no pattern after it: the pattern is empty, and every entry is "
                 "kept.");
}

// The command converts config.dat as a whole, so paths in it that hold characters beyond ASCII
// change their bytes along with the pattern.
Finding patternUtf8(std::string_view pattern) {
  return finding(Mistake::PatternUtf8,
                 "The pattern " + singleQuoted(pattern) + " (bytes " + hexBytes(pattern) +
                     ") is UTF-8 text, not EUC-JP: it matches no gloss of an EUC-JP dictionary.",
                 conversionCommand("config.dat", {"config.dat"}, SourceEncoding::Utf8, false));
}

// Uses visibleBytes, not singleQuoted, so that the parts of the pattern that chance to be EUC-JP
// are shown as bytes like the rest.
Finding patternNotEucJp(std::string_view pattern) {
  return finding(Mistake::PatternNotEucJp,
                 "The pattern " + visibleBytes(pattern, '\'') + " (bytes " + hexBytes(pattern) +
                     ") holds bytes that no EUC-JP text holds: it matches only a gloss that holds "
                     "those very bytes.");
}

Finding outputIsDash() {
  return finding(Mistake::OutputIsDash,
                 "The output path is '-': dictsift writes to a file named '-' in the folder, "
                 "not to the standard output.");
}

Finding outputIsDictionary(std::string_view path) {
  return finding(Mistake::OutputIsDictionary,
                 "The output path names the dictionary: " + pathText(path) +
                     " will be replaced by the selected lines (dictsift reads it whole first), "
                     "and every other line of it is lost.");
}

Finding outputIsReport() {
  return finding(Mistake::OutputIsReport,
                 "The output path names report.euc: it receives the selected lines first, and "
                 "then the report replaces them.");
}

Finding outputIsSettings() {
  return finding(Mistake::OutputIsSettings,
                 "The output path names config.dat: it will be replaced by the selected lines, "
                 "and the next run reads those as its settings.");
}

// The report can fall on either input; comparing `path` with the name of the settings file tells
// which of them to name.
Finding reportIsInput(std::string_view path) {
  const std::string what =
      path == kConfigFileName ? "config.dat"s : "the dictionary, " + pathText(path);
  return finding(Mistake::ReportIsInput, "report.euc is " + what +
                                             ": the run reads it, then writes its report over "
                                             "it.");
}

Finding dictionaryMark(std::string_view path, EncodingMark mark, const ConvertedCopy& copy) {
  // Comes without a command of its own. Any other mark is described as UTF-16, so the function is
  // meant for a dictionary in which a mark was found.
  if (mark == EncodingMark::Utf8ByteOrderMark) {
    return finding(Mistake::DictionaryMark,
                   pathText(path) +
                       " begins with a UTF-8 byte order mark (bytes ef bb bf), which no EUC-JP "
                       "text holds: the first line's first field begins with them, and a first "
                       "line meant as a comment is none.");
  }
  return finding(Mistake::DictionaryMark,
                 pathText(path) +
                     " begins with ff fe or fe ff, the byte order mark of UTF-16 text: dictsift "
                     "reads EUC-JP, and each line ends at its first 00 byte. Convert it into a "
                     "copy beside it:",
                 conversionCommand(path, copy, SourceEncoding::Utf16, false),
                 "Then name " + pathText(copy.name) + " in config.dat.");
}

Finding dictionaryUtf8(std::string_view path, const EncodingTally& tally, bool brackets,
                       const ConvertedCopy& copy) {
  // Half is enough: 50 UTF-8 lines of 100 make the file "look like UTF-8", while 49 make it one
  // that "holds UTF-8 text".
  const bool most = tally.utf8Lines * 2 >= tally.lines;
  const std::string text =
      pathText(path) +
      (most ? " looks like UTF-8, not EUC-JP: of the " : " holds UTF-8 text: of the ") +
      lineCount(tally.lines) + " checked, " + std::to_string(tally.utf8Lines) +
      (tally.utf8Lines == 1 ? " is" : " are") + " UTF-8 text (the first: line " +
      std::to_string(tally.firstUtf8Line) + "), and the rules look for EUC-JP bytes.";
  // No command is given when UTF-8 lines are the minority, since iconv would read the other lines
  // as UTF-8 too. With `brackets` set the command is left out as well: publishedLayout gives one
  // that converts the encoding and the brackets together.
  if (!most || brackets) return finding(Mistake::DictionaryUtf8, text);
  return finding(Mistake::DictionaryUtf8, text,
                 conversionCommand(path, copy, SourceEncoding::Utf8, false),
                 "Then name " + pathText(copy.name) + " in config.dat.");
}

// The line and byte numbers are printed as the tally holds them, with nothing added, so they have
// to be in the numbering that the reader is to use.
Finding dictionaryNotEucJp(std::string_view path, const EncodingTally& tally) {
  return finding(
      Mistake::DictionaryNotEucJp,
      pathText(path) + " is not all EUC-JP text: of the " + lineCount(tally.lines) + " checked, " +
          std::to_string(tally.foreignLines) + (tally.foreignLines == 1 ? " holds" : " hold") +
          " bytes that no EUC-JP text holds (the first: line " +
          std::to_string(tally.firstForeignLine) + ", byte " +
          std::to_string(tally.firstForeignByte) + ": " + hexBytes(tally.foreignSample) + ").");
}

// Covers the layout and, with `utf8`, the encoding in a single command, because two separate
// commands would each leave a copy that is half converted. The line for config.dat names the new
// copy as its input and keeps the other settings.
Finding publishedLayout(std::string_view path, const LayoutTally& layout, bool utf8,
                        const RunConfig& config, const ConvertedCopy& copy) {
  const std::string text =
      pathText(path) + " is laid out as dictionaries are published: of its " +
      groupedCount(layout.lines) + " lines, " + groupedCount(layout.bracketed) +
      " write the reading as [READING] after the headword, and " + groupedCount(layout.lenticular) +
      " hold it in " + lenticularBrackets() + ". dictsift reads a reading only in " +
      lenticularBrackets() +
      ": on every other line the first "
      "field is read as a reading written in kana alone, and the headword is empty. So the "
      "verb and i-adjective rules keep nothing, and ordering by headword keeps the input order." +
      (utf8 ? " It is UTF-8 text too: the command converts both." : "");
  return finding(
      Mistake::PublishedLayout, text,
      conversionCommand(path, copy, utf8 ? SourceEncoding::Utf8 : SourceEncoding::EucJp, true),
      "Then write in config.dat:", settingsWith(copy.name, config));
}

Finding noLinesOut(std::uint64_t linesIn, std::int32_t selectMode, std::string_view glossPattern) {
  // Tested first because an empty dictionary is then the cause, and blaming the rule would
  // mislead.
  if (linesIn == 0) {
    return finding(Mistake::NoLinesOut,
                   "Lines In: 0: the dictionary holds no line that is not blank, so the output "
                   "file will be empty.");
  }
  return finding(Mistake::NoLinesOut, "Lines Out: 0: no entry passes " +
                                          ruleInWords(selectMode, glossPattern) +
                                          ", so the output file will be empty.");
}

// Receives one count, so the caller has to have found the two equal before it asks for this text.
Finding everyLineOut(std::uint64_t linesIn, std::int32_t selectMode,
                     std::string_view glossPattern) {
  return finding(Mistake::EveryLineOut, "Lines Out equals Lines In (" + std::to_string(linesIn) +
                                            "): every line passes " +
                                            ruleInWords(selectMode, glossPattern) +
                                            ", a rule meant to pick a part of the dictionary.");
}

// Lays out one finding: the text and its advice wrapped behind a dash, then the command, a note on
// the shell where one is needed, and what to do next.
std::string findingText(const Finding& finding) {
  // Advice that leads into a command goes only with one.
  const std::string_view advice = mistakeText(finding.mistake).advice;
  const bool withAdvice = !advice.empty() && (!advice.ends_with(':') || !finding.command.empty());
  std::string text =
      wrapped(finding.text + (withAdvice ? " " + std::string(advice) : ""s), "  - ", "    ");

  // Lines to be copied are not wrapped, since a line break or an indent in the middle would change
  // them. Blank lines before and after set them apart.
  const auto verbatim = [](const std::string& line) { return "\n      " + line + "\n\n"; };
  if (!finding.command.empty()) text += verbatim(finding.command);
  if (!finding.command.empty() && !commandsArePosix()) {
    text +=
        wrapped("The command needs a POSIX shell with sed, iconv and ln, such as Git Bash or WSL.",
                "    ", "    ");
  }
  if (!finding.then.empty()) text += wrapped(finding.then, "    ", "    ");
  if (!finding.thenLine.empty()) text += verbatim(finding.thenLine);
  return text;
}

// Says in a few words what happens to one file. The report is worded differently from the output,
// because it receives its own text and not the selected lines.
std::string fateText(const FilePlan& plan, const Prediction& prediction) {
  // Empty until the lines are counted, so the text is then just "emptied"; with 12 lines it is
  // "emptied, then 12 lines written".
  const std::string then =
      prediction.counted ? ", then " + lineCount(plan.lines) + " written" : ""s;
  const bool report = plan.role == FileRole::Report;
  switch (plan.fate) {
    case Fate::NotTouched:
      return "not touched";
    case Fate::Read:
      return plan.role == FileRole::Dictionary
                 ? "read, " + lineCount(prediction.encoding.lines) + " checked"
                 : "read"s;
    case Fate::CannotOpen:
      return "cannot be opened: " + reasonText(plan, false);
    case Fate::CannotRead:
      return "cannot be read: " + reasonText(plan, false);
    case Fate::CannotWrite:
      return "cannot be written: " + reasonText(plan, false);
    case Fate::Created:
      // A link that leads nowhere yet matters where a file is created, because the new file
      // appears at the end of the link and not at the path shown.
      return (report ? "created, holding the report"s : "created" + then) + linkText(plan);
    case Fate::Emptied:
      return report ? "emptied, then the report written"s : "emptied" + then;
    case Fate::Replaced:
      return report ? "replaced by the report"s : "replaced: emptied" + then;
    case Fate::WrittenTo:
      break;
  }
  return "written to, " + contentText(plan, prediction) + whereWritten(plan);
}

// Explains the exit status. The case of a file error comes last, outside the switch, since it has
// to find the file to blame.
std::string outcomeText(const Prediction& prediction) {
  switch (prediction.status) {
    case ExitStatus::Completed:
      return "dictsift would end with status 0: the run completes.";
    case ExitStatus::OutOfMemory:
      return "dictsift would end with status 2: memory ran out " + memoryStage(prediction) +
             ". This check holds the same data as dictsift and ran out too; dictsift takes all "
             "its memory before it opens the output, so no file is created or emptied.";
    case ExitStatus::FileError:
      break;
  }
  const FilePlan* plan = failedPlan(prediction);
  // failedPlan gives null when no plan is marked as failed; the sentence then stays general.
  std::string text = "dictsift would end with status 1: " +
                     (plan != nullptr ? reasonText(*plan, true) : "a file fails"s) + ".";
  // Holds when the run stops before it gets to the report. When writing the report is itself what
  // failed, this note would be false and is left out.
  if (prediction.report.fate == Fate::NotTouched) {
    text +=
        "\nreport.euc is not touched: an old one stays as it was, and its counts are not "
        "this run's.";
  }
  return text;
}

// Each section ends with a line break, and the one added here makes the blank line between
// sections. The settings and the mistakes need a config, and the counts need the dictionary to
// have been counted; the files and the outcome are shown in every case.
std::string predictionText(const Prediction& prediction, std::string_view folder) {
  std::string text = "What a run of dictsift in " + pathText(folder) + " would do:\n\n";
  if (prediction.config) text += settingsSection(*prediction.config) + "\n";
  text += filesSection(prediction) + "\n";
  if (prediction.counted) text += reportSection(prediction) + "\n";
  if (prediction.config) text += mistakesSection(prediction) + "\n";
  return text + outcomeText(prediction) + "\n";
}

// These lines are broken by hand and do not pass through wrapped, so a changed line has to be kept
// within the width by its editor.
std::string helpText() {
  return std::string(kUsage) +
         "\n"
         "Tells what a run of dictsift in FOLDER (by default the working folder) would do,\n"
         "without writing anything: the settings as read from config.dat, what happens to\n"
         "each file, the counts that the report would hold, and the mistakes it finds. It\n"
         "reads config.dat and the dictionary as dictsift does, and creates, empties or\n"
         "changes no file.\n"
         "\n"
         "With --why WORD it shows each line whose headword or reading is WORD, how it is\n"
         "split, and why the rule keeps it or not.\n"
         "\n"
         "Exit status: the one dictsift would end with in FOLDER: 0 the run completes,\n"
         "1 a file cannot be opened, read or written, 2 memory runs out; 64 a wrong argument.\n"
         "\n"
         "  -h, --help  show this help and exit\n"
         "  --version   show the version and exit\n"
         "  --why WORD  tell why the lines of WORD are kept or not\n"
         "\n"
         "The manual: man dictsift-check; for the settings and the rules, man dictsift.\n";
}

std::string versionText(std::string_view version) {
  return "dictsift-check " + std::string(version) + "\n";
}

std::string usageErrorText(std::string_view argument) {
  // "--why" also begins with a hyphen, so it has to be tested before the general case, which would
  // call it an unknown option. An argument without a hyphen is taken for a folder too many.
  const std::string problem = argument == "--why" ? "--why takes one WORD after it, once"
                              : argument.starts_with('-')
                                  ? "unknown option " + singleQuoted(argument)
                                  : "one folder only, not " + singleQuoted(argument);
  return "dictsift-check: " + problem + "\n" + kUsage + "Try 'dictsift-check --help' for more.\n";
}

std::string wordErrorText(std::string_view typed) {
  // The word was typed and is not EUC-JP, so it is shown as escaped bytes and not through
  // singleQuoted.
  const std::string word = "dictsift-check: " + visibleBytes(typed, '\'');
  // Tells the two ways to fail apart: bytes that are not UTF-8 at all, and good UTF-8 with a
  // character that has no EUC-JP form. The second text assumes that the conversion has already
  // been tried and has failed.
  if (textKind(typed) != TextKind::Utf8) {
    return word +
           " is not UTF-8 text, which is what the terminal types; write the word as you "
           "would read it.\n";
  }
  return word +
         " holds a character that EUC-JP cannot hold: no line of an EUC-JP dictionary "
         "holds it.\n";
}

std::string notAFolderText(std::string_view folder) {
  return "dictsift-check: " + pathText(folder) +
         " is no folder: dictsift-check takes the folder that holds config.dat (by default "
         "the working one), not a file.\n";
}

// `reason` is added as it is, without escapes, so it should be a message and not bytes from a
// file.
std::string folderErrorText(std::string_view folder, const std::string& reason) {
  return "dictsift-check: " + pathText(folder) + ": " + reason + "\n";
}

}  // namespace dictsift
