#include "check/messages.h"

#include <cerrno>
#include <cstring>

#include "driver/run_config.h"
#include "index/selection_rules.h"
#include "output/run_report.h"
#include "parse/entry_line_parser.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

constexpr std::size_t kLineWidth = 78;
constexpr const char* kUsage = "Usage: dictsift-check [--help] [--version] [FOLDER]\n";
constexpr const char* kOrder = "config.dat takes: input output keyfield selectmode [pattern]";

std::string quoted(std::string_view bytes) {
  return visibleBytes(bytes, '"');
}

std::string singleQuoted(std::string_view bytes) {
  return visibleBytes(bytes, '\'');
}

// A path as the run would use it: visible, and quoted only when it is empty.
std::string pathText(std::string_view path) {
  return path.empty() ? "\"\""s : visibleBytes(path, '\0');
}

bool isPrintableAscii(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E) return false;
  }
  return true;
}

// A setting's bytes, quoted, and in hexadecimal too when some of them are not printable ASCII.
std::string settingBytes(std::string_view bytes) {
  std::string text = quoted(bytes);
  if (!isPrintableAscii(bytes)) text += " (bytes " + hexBytes(bytes) + ")";
  return text;
}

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

// A rule inside a sentence: "rule 1 (verbs)".
std::string ruleInWords(std::int32_t selectMode, std::string_view glossPattern) {
  const std::string meaning = ruleMeaning(selectMode, glossPattern);
  const std::size_t colon = meaning.find(": ");
  return meaning.substr(0, colon) + " (" + meaning.substr(colon + 2) + ")";
}

std::string lineCount(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// Wraps text into lines of at most kLineWidth columns, the first starting with `first` and the
// others with `rest`.
std::string wrapped(std::string_view text, std::string_view first, std::string_view rest) {
  std::string result(first);
  std::size_t column = first.size();
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    if (!lineStart && column + 1 + word.size() > kLineWidth) {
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
    column += word.size();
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
  if (config.selectMode == kSelectGlossContainsMode)
    text += "  pattern      " + settingBytes(config.glossPattern) + "\n";
  return text;
}

// Why the run cannot go on at a file, after the file's path when withPath holds.
std::string reasonText(const FilePlan& plan, bool withPath) {
  if (plan.path.empty()) {
    return plan.role == FileRole::Dictionary ? "config.dat names no dictionary"
                                             : "config.dat names no output file";
  }
  const std::string path = withPath ? quoted(plan.path) + ": " : ""s;
  if (plan.path.find('\0') != std::string::npos) {
    return path + "the path holds a 00 byte, which no file name can hold";
  }
  std::string reason = (withPath ? pathText(plan.path) + ": " : ""s) + std::strerror(plan.error);
  if (plan.fate == Fate::CannotWrite && plan.error == ENOSPC &&
      plan.target == WriteTarget::Device) {
    reason += " (every write to it fails)";
  }
  return reason;
}

std::string writtenText(const FilePlan& plan, bool counted) {
  const std::string lines = counted ? lineCount(plan.lines) : "the selected lines"s;
  switch (plan.target) {
    case WriteTarget::StandardStream:
      return "written to, " + lines +
             " on dictsift's own standard output or error (a file it is redirected to is emptied "
             "first; a closed pipe gives status 1)";
    case WriteTarget::NamedPipe:
      return "written to, " + lines + ", once a reader opens the pipe (dictsift waits for one)";
    default:
      return "written to, " + lines + " (a device: nothing is created or emptied)";
  }
}

// Where a file is created through a link that leads nowhere yet; empty for any other file.
std::string linkText(const FilePlan& plan) {
  if (plan.linkTarget.empty()) return "";
  return " (at " + pathText(plan.linkTarget) + ", where the link leads)";
}

std::string outputFate(const FilePlan& plan, bool counted) {
  const std::string then = counted ? ", then " + lineCount(plan.lines) + " written" : ""s;
  switch (plan.fate) {
    case Fate::Created:
      return "created" + then + linkText(plan);
    case Fate::Emptied:
      return "emptied" + then;
    case Fate::Replaced:
      return "replaced: emptied" + then;
    case Fate::WrittenTo:
      return writtenText(plan, counted);
    default:
      return "";
  }
}

std::string reportFate(const FilePlan& plan) {
  switch (plan.fate) {
    case Fate::Created:
      return "created, holding the report" + linkText(plan);
    case Fate::Emptied:
      return "emptied, then the report written";
    case Fate::Replaced:
      return "replaced by the report";
    case Fate::WrittenTo:
      return "written to, the report (a device: nothing is created or emptied)";
    default:
      return "";
  }
}

std::string fateText(const FilePlan& plan, const Prediction& prediction) {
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
    default:
      return plan.role == FileRole::Report ? reportFate(plan)
                                           : outputFate(plan, prediction.counted);
  }
}

std::string fileLine(std::string_view role, const FilePlan& plan, const Prediction& prediction) {
  std::string line = "  " + std::string(role);
  line.resize(14, ' ');
  return line + pathText(plan.path) + ": " + fateText(plan, prediction) + "\n";
}

std::string filesSection(const Prediction& prediction) {
  std::string text = "Files, in the order dictsift uses them:\n";
  text += fileLine("settings", prediction.settings, prediction);
  if (!prediction.config) return text;
  text += fileLine("dictionary", prediction.dictionary, prediction);
  text += fileLine("output", prediction.output, prediction);
  text += fileLine("report", prediction.report, prediction);
  return text;
}

std::string reportSection(const Prediction& prediction) {
  if (!prediction.counted) return "";
  std::string text = prediction.reportWritten
                         ? "The report, in its own words:\n"s
                         : "The counts, as a report would hold them (dictsift stops before it "
                           "writes one):\n"s;
  const auto lines = runReportLines(prediction.linesIn, prediction.linesOut);
  return text + "  " + lines[1] + "\n  " + lines[2] + "\n";
}

std::string mistakesSection(const Prediction& prediction) {
  if (prediction.findings.empty()) return "No mistake found.\n";
  std::string text = "Mistakes found:\n";
  for (const Finding& finding : prediction.findings) text += wrapped(finding.text, "  - ", "    ");
  return text;
}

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

// Where memory ran out: the output is judged once the dictionary has been read.
std::string memoryStage(const Prediction& prediction) {
  if (prediction.settings.fate != Fate::Read) return "while reading config.dat";
  if (prediction.output.fate == Fate::NotTouched) return "while reading the dictionary";
  return "while selecting";
}

std::string outcomeText(const Prediction& prediction) {
  switch (prediction.status) {
    case ExitStatus::Completed:
      return "dictsift would end with status 0: the run completes.";
    case ExitStatus::OutOfMemory:
      return "dictsift would end with status 2: memory ran out " + memoryStage(prediction) +
             ". This check holds the same data as dictsift and ran out too; no file is created "
             "or emptied after that point.";
    case ExitStatus::FileError:
      break;
  }
  const FilePlan* plan = failedPlan(prediction);
  std::string text = "dictsift would end with status 1: " +
                     (plan != nullptr ? reasonText(*plan, true) : "a file fails"s) + ".";
  if (prediction.report.fate == Fate::NotTouched) {
    text +=
        "\nreport.euc is not touched: an old one stays as it was, and its counts are not "
        "this run's.";
  }
  return text;
}

}  // namespace

std::string visibleBytes(std::string_view bytes, char quote) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  if (quote != '\0') text += quote;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\t') {
      text += "\\t";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\\' || (quote != '\0' && c == quote)) {
      text += '\\';
      text += c;
    } else if (b >= 0x20 && b <= 0x7E) {
      text += c;
    } else {
      text += "\\x";
      text += kHex[b >> 4];
      text += kHex[b & 0x0F];
    }
  }
  if (quote != '\0') text += quote;
  return text;
}

std::string hexBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!text.empty()) text += ' ';
    text += kHex[b >> 4];
    text += kHex[b & 0x0F];
  }
  return text;
}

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
  const std::string rule = "rule " + std::to_string(selectMode) + ": ";
  switch (ruleForMode(selectMode)) {
    case SelectionRule::SelectVerbs:
      return rule + "verbs";
    case SelectionRule::SelectAdjectives:
      return rule + "i-adjectives";
    case SelectionRule::SelectGlossContains:
      return rule + "glosses holding " + singleQuoted(glossPattern);
    case SelectionRule::SelectAll:
      break;
  }
  return rule + "everything";
}

std::string settingsByteOrderMarkText() {
  return "config.dat begins with a UTF-8 byte order mark (bytes ef bb bf), which some editors "
         "add: dictsift reads those bytes as the start of the input path, which then names no "
         "file. Save config.dat without a byte order mark.";
}

std::string settingsUtf16Text(bool marked) {
  return "config.dat is UTF-16 text ("s +
         (marked ? "it begins with ff fe or fe ff, the UTF-16 byte order mark"
                 : "a 00 byte stands beside every other byte") +
         "): dictsift reads plain bytes, and a path holding a 00 byte names no file. Save "
         "config.dat as plain text, for instance: iconv -f UTF-16 -t EUC-JP config.dat > "
         "config.new && mv config.new config.dat";
}

std::string wordForNumberText(Setting setting, std::string_view word,
                              std::optional<int> numberMeant) {
  std::string text = singleQuoted(word) + " stands where " + settingName(setting) +
                     " belongs, and it is no number: it reads as 0, and no later token is read";
  if (setting == Setting::KeyField) {
    text +=
        " (so the select mode reads as 0 too, and every entry is kept). The key field is 0 "
        "headword, 1 reading or 2 gloss";
  } else {
    text +=
        ", so every entry is kept. The select mode is 1 verbs, 2 i-adjectives, 100 glosses "
        "holding a pattern, anything else everything";
  }
  if (numberMeant) text += "; for " + singleQuoted(word) + " write " + std::to_string(*numberMeant);
  return text + ".";
}

std::string numberCutShortText(Setting setting, std::string_view word, std::size_t numberLength) {
  return singleQuoted(word) + " stands where " + settingName(setting) +
         " belongs: the number ends before " + singleQuoted(word.substr(numberLength)) +
         ", so it reads as " + std::string(word.substr(0, numberLength)) +
         ", and the next token is read from " + singleQuoted(word.substr(numberLength)) +
         " on. A number is decimal digits with an optional sign: no other base, no grouping.";
}

std::string numberOutOfRangeText(Setting setting, std::string_view word) {
  return singleQuoted(word) + ", where " + settingName(setting) +
         " belongs, lies outside -2147483648 to 2147483647: it reads as 0, and no later token "
         "is read.";
}

std::string missingSettingText(Setting firstMissing) {
  if (firstMissing == Setting::KeyField) {
    return "config.dat ends before the key field: the key field and the select mode read as 0 "
           "(key 0: headword, rule 0: everything).";
  }
  return "config.dat ends before the select mode: it reads as 0 (rule 0: everything).";
}

std::string pathLikeNumberClue(Setting setting, std::string_view path) {
  return settingName(setting) + " " + singleQuoted(path) + " looks like a number";
}

std::string numberLikePathClue(Setting setting, std::string_view word) {
  return singleQuoted(word) + ", where " + settingName(setting) + " belongs, looks like a path";
}

std::string tokensOutOfOrderText(const std::vector<std::string>& clues) {
  std::string text = "The tokens look out of order: ";
  for (std::size_t i = 0; i < clues.size(); ++i) {
    if (i > 0) text += i + 1 == clues.size() ? ", and " : ", ";
    text += clues[i];
  }
  return text + ". " + kOrder + ".";
}

std::string ignoredTokenText(std::string_view word, std::int32_t selectMode,
                             std::string_view glossPattern) {
  if (selectMode == kSelectGlossContainsMode) {
    return singleQuoted(word) + " after the pattern " + singleQuoted(glossPattern) +
           " is never read: the pattern ends at the first white space, and it cannot hold a "
           "space.";
  }
  return singleQuoted(word) +
         " after the select mode is never read: a pattern is read only "
         "under rule 100, and " +
         ruleInWords(selectMode, glossPattern) + " takes none.";
}

std::string emptyPatternText() {
  return "Rule 100 has no pattern after it: the pattern is empty, and every entry is kept.";
}

std::string patternUtf8Text(std::string_view pattern) {
  return "The pattern " + singleQuoted(pattern) + " (bytes " + hexBytes(pattern) +
         ") is UTF-8 text, not EUC-JP: it matches no gloss of an EUC-JP dictionary. Write "
         "config.dat in EUC-JP, for instance: iconv -f UTF-8 -t EUC-JP config.dat > config.new "
         "&& mv config.new config.dat";
}

std::string patternNotEucJpText(std::string_view pattern) {
  return "The pattern " + singleQuoted(pattern) + " (bytes " + hexBytes(pattern) +
         ") holds bytes that no EUC-JP text holds: it matches only a gloss that holds those very "
         "bytes.";
}

std::string outputIsDictionaryText(std::string_view path) {
  return "The output path names the dictionary: " + pathText(path) +
         " will be replaced by the selected lines (dictsift reads it whole first), and every "
         "other line of it is lost.";
}

std::string outputIsReportText() {
  return "The output path names report.euc: it receives the selected lines first, and then the "
         "report replaces them.";
}

std::string outputIsSettingsText() {
  return "The output path names config.dat: it will be replaced by the selected lines, and the "
         "next run reads those as its settings.";
}

std::string dictionaryMarkText(std::string_view path, EncodingMark mark) {
  if (mark == EncodingMark::Utf8ByteOrderMark) {
    return pathText(path) +
           " begins with a UTF-8 byte order mark (bytes ef bb bf), which no EUC-JP text holds: "
           "the first line's first field begins with them, and a first line meant as a comment "
           "is none.";
  }
  return pathText(path) +
         " begins with ff fe or fe ff, the byte order mark of UTF-16 text: dictsift reads "
         "EUC-JP, and each line ends at its first 00 byte. Convert it, for instance: iconv -f "
         "UTF-16 -t EUC-JP " +
         pathText(path) + " > " + pathText(path) + ".eucjp, and name that file in config.dat.";
}

std::string dictionaryUtf8Text(std::string_view path, const EncodingTally& tally) {
  const bool most = tally.utf8Lines * 2 >= tally.lines;
  std::string text =
      pathText(path) +
      (most ? " looks like UTF-8, not EUC-JP: of the " : " holds UTF-8 text: of the ") +
      lineCount(tally.lines) + " checked, " + std::to_string(tally.utf8Lines) +
      (tally.utf8Lines == 1 ? " is" : " are") + " UTF-8 text (the first: line " +
      std::to_string(tally.firstUtf8Line) + "), and the rules look for EUC-JP bytes.";
  if (most) {
    text += " Convert it, for instance: iconv -f UTF-8 -t EUC-JP " + pathText(path) + " > " +
            pathText(path) + ".eucjp, and name that file in config.dat.";
  }
  return text;
}

std::string dictionaryNotEucJpText(std::string_view path, const EncodingTally& tally) {
  return pathText(path) + " is not all EUC-JP text: of the " + lineCount(tally.lines) +
         " checked, " + std::to_string(tally.foreignLines) +
         (tally.foreignLines == 1 ? " holds" : " hold") +
         " bytes that no EUC-JP text holds (the first: line " +
         std::to_string(tally.firstForeignLine) + ", byte " +
         std::to_string(tally.firstForeignByte) + ": " + visibleBytes(tally.foreignSample, '\0') +
         "). Such lines are still read, split by the same rules and written unchanged.";
}

std::string noLinesOutText(std::uint64_t linesIn, std::int32_t selectMode,
                           std::string_view glossPattern) {
  if (linesIn == 0) {
    return "Lines In: 0: the dictionary holds no line that is not blank, so the output file "
           "will be empty.";
  }
  return "Lines Out: 0: no entry passes " + ruleInWords(selectMode, glossPattern) +
         ", so the output file will be empty.";
}

std::string everyLineOutText(std::uint64_t linesIn, std::int32_t selectMode,
                             std::string_view glossPattern) {
  return "Lines Out equals Lines In (" + std::to_string(linesIn) + "): every line passes " +
         ruleInWords(selectMode, glossPattern) + ", a rule meant to pick a part of the dictionary.";
}

std::string predictionText(const Prediction& prediction, std::string_view folder) {
  std::string text = "What a run of dictsift in " + pathText(folder) + " would do:\n\n";
  if (prediction.config) text += settingsSection(*prediction.config) + "\n";
  text += filesSection(prediction) + "\n";
  if (prediction.counted) text += reportSection(prediction) + "\n";
  if (prediction.config) text += mistakesSection(prediction) + "\n";
  return text + outcomeText(prediction) + "\n";
}

std::string helpText() {
  return std::string(kUsage) +
         "\n"
         "Tells what a run of dictsift in FOLDER (by default the working folder) would do,\n"
         "without writing anything: the settings as read from config.dat, what happens to\n"
         "each file, the counts that the report would hold, and the mistakes it finds. It\n"
         "reads config.dat and the dictionary as dictsift does, and creates, empties or\n"
         "changes no file.\n"
         "\n"
         "Exit status: the one dictsift would end with in FOLDER: 0 the run completes,\n"
         "1 a file cannot be opened, read or written, 2 memory runs out; 64 a wrong argument.\n"
         "\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n";
}

std::string versionText(std::string_view version) {
  return "dictsift-check " + std::string(version) + "\n";
}

std::string usageErrorText(std::string_view argument) {
  const std::string problem =
      argument.starts_with('-') ? "unknown option " : "one folder only, not ";
  return "dictsift-check: " + problem + singleQuoted(argument) + "\n" + kUsage +
         "Try 'dictsift-check --help' for more.\n";
}

std::string folderErrorText(std::string_view folder, int error) {
  return "dictsift-check: " + pathText(folder) + ": " + std::strerror(error) + "\n";
}

}  // namespace dictsift
