/*
 * Turns a Finding of the check into the paragraph that the user reads. findingText drives it:
 * wordsOf picks one sentence from the table behind mistakeText and fills its {name} places, then
 * advice on mending by hand or an account of what --fix does is added, and the notes follow as
 * further items. factsOf chooses the sentence and gathers the values, so its case for a mistake,
 * the order of that mistake's sentences and the names in their braces have to change together. The
 * whole Prediction is needed, since the words for one finding may depend on the mend of another.
 */
#include "check/finding_words.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "check/commands.h"
#include "check/setting_words.h"

namespace dictsift {
namespace {

using namespace std::string_literals;

// What the words of a finding draw on.
struct Context {
  // Both are references, so a Context must not outlive the prediction and the display it was made
  // from; it is built for one call and handed down.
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
  // character must be one whole UTF-8 character, as front() on an empty view is undefined. The
  // mask keeps the payload of the lead byte, 5, 4 or 3 bits for a length of 2, 3 or 4, and each
  // byte after it adds 6 bits: F0 A0 AE 9F gives 0, 0x20, 0x82E and then 0x20B9F.
  std::uint32_t code = static_cast<unsigned char>(character.front());
  if (character.size() > 1) code &= 0x3FU >> (character.size() - 1);
  for (const char c : character.substr(1))
    code = (code << 6) | (static_cast<unsigned char>(c) & 0x3FU);
  const std::string point = "U+" + hexDigits(code, 4, true);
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
  // The texts begin with a space because they follow a sentence. The values that give no text are
  // told elsewhere: FindsNothing by the sentence that factsOf picks, the Settings ones by
  // settingsLeftText. As there is no default, a compiler can warn of a new value without a case.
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
      return " It holds more than ASCII characters, and dictsift reads config.dat as bytes: "
             "dictsift-check --fix cannot tell which bytes they stand for, so it leaves it to "
             "you: save config.dat as plain text." +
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
  // Meant for a rewrite that is not done. The default takes whatever other value is there as the
  // lack of a free name for the old file, so a new reason for blocking needs its own case here.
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
  // The settings to write, where they are as long as settings are.
  const std::string line = rewrite.blocked == NoMend::SettingsTooLarge
                               ? "the settings alone"
                               : shownText(rewrite.text, '"', c.display);
  // The settings are quoted in the message so that the user can put them in by hand.
  return " dictsift-check --fix leaves config.dat as it is (" + why + "): write in it " + line +
         ".";
}

// What --fix writes to mend the finding, or why it cannot: "dictsift-check --fix writes a
// converted copy, edict.euc, and names it in config.dat."
std::string mendText(const Finding& finding, const Context& c) {
  // A blocked mend is explained first, and a finding without a mend adds nothing; past these two
  // checks there is a mend to describe.
  const Mend& mend = finding.mend;
  if (mend.blocked != NoMend::None) return noMendText(mend.blocked, c);
  if (!mend.mends()) return "";
  const SettingsRewrite& rewrite = c.prediction.settings;
  // A mend can have two parts, a new file and a config.dat that names it, and the second can be
  // blocked on its own. named tells whether config.dat is rewritten, which decides at the end how
  // much of the sentence holds.
  const bool named = rewrite.done();
  const std::string inSettings = named ? ", and names it in config.dat" : "";
  std::string what;
  // A copy that already holds this conversion is used again instead of writing another. If
  // config.dat cannot be rewritten either, nothing is left for --fix to do, so the text names the
  // copy and goes on to what the user should write.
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
    // From here on the mend lies within config.dat alone, so its kind is told by recode first and
    // then by the mistake. The last branch speaks of quotes around a path, so a further mistake
    // with such a mend needs a branch ahead of it.
    what = "writes config.dat again without the mark";
  } else if (mend.recode == SettingsRecode::FromUtf16) {
    what = "writes config.dat again as plain text";
  } else if (finding.mistake == Mistake::PatternUtf8) {
    what = "writes the pattern in EUC-JP in config.dat";
  } else if (finding.mistake == Mistake::WordForNumber) {
    what = "writes the numbers in config.dat";
  } else if (finding.mistake == Mistake::OutputIsDictionary ||
             finding.mistake == Mistake::OutputIsReport ||
             finding.mistake == Mistake::OutputIsSettings) {
    // front() relies on the mend of an output mistake holding at least one edit, with the new
    // output name in the first.
    what = "names " + c.path(mend.edits.front().bytes) + " as the output in config.dat";
  } else if (finding.mistake == Mistake::EmptyCopy) {
    what = "names " + c.path(finding.original) + " in config.dat again, then converts it";
  } else {
    what = "writes the path without its quotes in config.dat";
  }
  std::string text = " dictsift-check --fix " + what + ".";
  // Only a copy or a link is written where config.dat is left to the user.
  if (named) return text;
  // When a copy can be made but config.dat is locked, the text tells of the copy, without the
  // words on config.dat, and then of what to write there. For a mend of config.dat alone the
  // sentence is dropped, since none of it would happen.
  return (mend.copy || !mend.link.empty() ? text : "") + settingsLeftText(c);
}

// The facts of a finding, by the names that its sentences give them, and which of its sentences
// they pick.
struct Facts {
  // An index into the sentences of the mistake's table entry; it stays 0 unless factsOf or
  // fileFacts chooses another.
  std::size_t sentence = 0;
  std::vector<std::pair<std::string_view, std::string>> named{};
  // The name is kept as a view, so it has to be a literal or something else that outlives the
  // Facts; the value is moved in and owned.
  void add(std::string_view name, std::string value) { named.emplace_back(name, std::move(value)); }
};

// "1,234 headwords or readings".
std::string hitsText(std::uint64_t hits) {
  return groupedCount(hits) + (hits == 1 ? " headword or reading" : " headwords or readings");
}

// A file that the run stops at: what it is, what the run could not do with it, and what that
// leaves.
void fileFacts(const Finding& finding, const Context& c, Facts& f) {
  const FileRole role = finding.file;
  const std::string_view path = pathOf(c.prediction.plan, role);
  // The dictionary and the output by the path that config.dat gives them, where it gives one.
  const std::string named =
      path.empty()
          ? ""
          : " " + (isFileName(path) ? c.path(path) : clipped(path, [&](std::string_view shown) {
              return nameText(shown, '"', c.display);
            }));
  const bool writing = role == FileRole::Output || role == FileRole::Report;
  switch (role) {
    case FileRole::Settings:
      f.add("file", "config.dat");
      f.add("leaves",
            "before it touches any other file: it takes its settings from config.dat in the "
            "folder it runs in");
      break;
    case FileRole::Dictionary:
      // named brings its own leading space and is empty when there is no path, so the words read
      // right either way.
      f.add("file", "The dictionary" + named);
      f.add("leaves", "and the output file and report.euc are not touched");
      break;
    case FileRole::Output:
      f.add("file", "The output file" + named);
      f.add("leaves", "after reading the dictionary, and report.euc is not touched");
      break;
    case FileRole::Report:
      f.add("file", "report.euc");
      f.add("leaves", "after writing the output file whole");
      break;
  }
  // The mistake tells a failed read or write; for a file that could not be opened, the role tells
  // whether the run wanted it for writing.
  f.add("fails", finding.mistake == Mistake::FileCannotRead    ? "cannot be read"
                 : finding.mistake == Mistake::FileCannotWrite ? "cannot be written"
                 : writing                                     ? "cannot be opened for writing"
                                                               : "cannot be opened");
  // The path is left out of the reason, as the fact "file" already names the file.
  f.add("reason", reasonText(c.prediction, role, false, c.display));
  f.add("original", c.path(finding.original));
  f.sentence = finding.original.empty() ? 0 : 1;
}

// Works in two steps: the case for the mistake sets the sentence and the facts peculiar to it,
// then the facts that many sentences share are added for all. A fact that the chosen sentence does
// not name does no harm, as rendered() looks up only the names it meets. A mistake without a case
// gets sentence 0 and the shared facts.
Facts factsOf(const Finding& finding, const Context& c) {
  const RunConfig& config = c.config();
  const EncodingTally& tally = c.prediction.encoding;
  const std::string rule = ruleInWords(config.selectMode, config.glossPattern, c.display);
  Facts f;
  switch (finding.mistake) {
    case Mistake::SettingsUtf16:
      f.sentence = finding.marked ? 0 : 1;
      break;
    case Mistake::PathWithSpace:
      f.add("next", c.quoted(finding.next));
      f.add("joined", c.quoted(finding.joined));
      // The value of spaceWritten is the index itself, so its enumerators and the sentences of
      // this mistake must stay in the same order.
      f.sentence = static_cast<std::size_t>(finding.spaceWritten);
      break;
    case Mistake::WordForNumber: {
      std::vector<std::string> places;
      for (const TokenInPlace& w : finding.tokens) {
        places.push_back(c.quoted(w.word) + " stands where " + settingName(w.setting) + " belongs");
        // numberMeant is optional and is read only where it is set; the hint is joined to the
        // place just added, so that each hint stands beside its own word.
        if (w.numberMeant) {
          places.back() +=
              " (for " + c.quoted(w.word) + " write " + std::to_string(*w.numberMeant) + ")";
        }
      }
      f.add("places", listed(places, ", and "));
      // The finding must hold at least one token, since front() is read here and again to choose
      // the sentence.
      f.add("first", c.quoted(finding.tokens.front().word));
      f.add("rule", ruleInWords(0, "", c.display));
      f.add("numbers", numbersAdvice());
      f.sentence = finding.tokens.front().setting == Setting::KeyField ? 1 : 0;
      break;
    }
    case Mistake::NumberCutShort:
      // The word is split at numberLength: for 100abc and a length of 3, the number is 100 and the
      // rest is abc. A length beyond the end of the word would make substr throw.
      f.add("rest", c.quoted(std::string_view(finding.word).substr(finding.numberLength)));
      f.add("number", finding.word.substr(0, finding.numberLength));
      break;
    case Mistake::NumberOutOfRange:
      f.add("lowest", std::to_string(kLowestNumber));
      f.add("highest", std::to_string(kHighestNumber));
      break;
    case Mistake::MissingSetting:
      f.add("key", keyMeaning(0));
      f.add("rule", ruleMeaning(0, "", c.display));
      // A missing key field has sentence 1; a missing select mode has 2 under a POSIX shell and 3
      // elsewhere; the other settings share 0.
      f.sentence = finding.setting == Setting::KeyField     ? 1
                   : finding.setting != Setting::SelectMode ? 0
                   : c.display.posixShell                   ? 2
                                                            : 3;
      break;
    case Mistake::TokensOutOfOrder: {
      std::vector<std::string> clues;
      for (const TokenInPlace& clue : finding.tokens) {
        // The place of the token tells which way round the clue goes: a word in the place of a
        // path looks like a number, and one in another place looks like a path.
        const bool path = clue.setting == Setting::InputPath || clue.setting == Setting::OutputPath;
        clues.push_back(path ? settingName(clue.setting) + " " + c.quoted(clue.word) +
                                   " looks like a number"
                             : c.quoted(clue.word) + ", where " + settingName(clue.setting) +
                                   " belongs, looks like a path");
      }
      f.add("clues", listed(clues, ", and "));
      break;
    }
    case Mistake::IgnoredToken:
      f.add("pattern", c.pattern(config.glossPattern));
      f.sentence = config.rule == SelectionRule::SelectGlossContains ? 1 : 0;
      break;
    case Mistake::PatternUtf8:
      f.add("word", c.pattern(finding.word));
      f.add("hex", Context::hex(finding.word));
      f.add("hits", hitsText(c.prediction.reach.patternElsewhere));
      // Converting it would change nothing: say where it does occur.
      f.sentence = finding.mend.blocked != NoMend::FindsNothing ? 0
                   : c.prediction.reach.patternElsewhere == 0   ? 1
                                                                : 2;
      break;
    case Mistake::PatternNotEucJp:
      // The bytes are not EUC-JP text, so they are given as escapes and in hexadecimal instead of
      // through pattern().
      f.add("bytes", escapedBytes(finding.word, '\''));
      f.add("hex", Context::hex(finding.word));
      break;
    case Mistake::WrittenToInput:
      f.sentence = finding.file == FileRole::Report ? 1 : 0;
      break;
    case Mistake::OutputIsDictionary:
      f.add("original", c.path(finding.original));
      f.sentence = finding.original.empty() ? 0 : 1;
      break;
    case Mistake::ReportIsInput:
      f.sentence = finding.file == FileRole::Settings ? 0 : finding.original.empty() ? 1 : 2;
      break;
    case Mistake::DictionaryMark: {
      // The copy that mends the layout or the encoding leaves the mark out as it goes.
      const bool copyDropsIt =
          !finding.mend.copy && std::any_of(c.prediction.findings.begin(),
                                            c.prediction.findings.end(), [](const Finding& other) {
                                              return other.mend.copy && other.mend.copy->dropMark &&
                                                     other.mend.blocked == NoMend::None;
                                            });
      // Sentence 2 is for a mark other than the UTF-8 one. For the UTF-8 mark, sentence 1 applies
      // when the copy made for another finding drops it, and 0 when it does not.
      f.sentence = tally.mark != EncodingMark::Utf8ByteOrderMark ? 2 : copyDropsIt ? 1 : 0;
      break;
    }
    case Mistake::DictionaryUtf8: {
      const Utf8Judgement& utf8 = c.prediction.utf8;
      // The count is that of the judgement and not tally.utf8Lines, since judgeUtf8 may add the
      // lines that read as either encoding.
      f.add("checked", lineCount(tally.lines));
      f.add("utf8", groupedCount(utf8.lines) + (utf8.lines == 1 ? " is" : " are"));
      f.add("first", groupedCount(utf8.first));
      f.sentence = c.prediction.mostlyUtf8 ? 0 : 1;
      break;
    }
    case Mistake::DictionaryNotEucJp:
      f.add("checked", lineCount(tally.lines));
      f.add("foreign",
            groupedCount(tally.foreignLines) + (tally.foreignLines == 1 ? " holds" : " hold"));
      f.add("first", groupedCount(tally.firstForeignLine));
      f.add("byte", groupedCount(tally.firstForeignByte));
      f.add("sample", hexBytes(tally.foreignSample));
      break;
    case Mistake::PublishedLayout: {
      const LayoutTally& layout = c.prediction.layout;
      f.add("lines", groupedCount(layout.lines));
      f.add("bracketed", groupedCount(layout.bracketed));
      f.add("lenticular", groupedCount(layout.lenticular));
      f.add("brackets", lenticularBrackets(c.display));
      f.sentence = finding.mend.copy && finding.mend.copy->from == SourceEncoding::Utf8 ? 1 : 0;
      break;
    }
    case Mistake::EmptyCopy:
      f.add("original", c.path(finding.original));
      break;
    case Mistake::NoLinesOut:
      // An empty dictionary leaves nothing to select from whatever the rule is, so it has a
      // sentence apart from a rule that kept none of the lines.
      f.sentence = c.prediction.plan.linesIn == 0 ? 1 : 0;
      break;
    case Mistake::EveryLineOut:
      f.add("linesIn", groupedCount(c.prediction.plan.linesIn));
      break;
    case Mistake::WrittenToPipe:
      f.sentence = finding.file == FileRole::Report ? 1 : 0;
      break;
    case Mistake::InputLeftUnread:
      f.add("file", finding.file == FileRole::Settings
                        ? "config.dat"s
                        : "The dictionary " + c.path(config.inputPath));
      f.sentence = finding.special == SpecialFile::NamedPipe ? 0 : 1;
      break;
    case Mistake::FileCannotOpen:
    case Mistake::FileCannotRead:
    case Mistake::FileCannotWrite:
      fileFacts(finding, c, f);
      break;
    case Mistake::MemoryRunsOut:
      f.add("stage", memoryStage(c.prediction));
      f.sentence = c.prediction.checkRanOutOfMemory ? 1 : 0;
      break;
    default:
      break;
  }
  // What most sentences draw on, after the facts of the case, which come first.
  f.add("word", c.quoted(finding.word));
  f.add("setting", settingName(finding.setting));
  f.add("dictionary", c.path(config.inputPath));
  f.add("output", c.path(config.outputPath));
  f.add("rule", rule);
  f.add("patternMode", patternMode());
  f.add("layout", layoutAdvice());
  return f;
}

// The sentence with each {name} in it replaced by the fact of that name; what the facts put in
// is not read again.
std::string rendered(std::string_view sentence, const Facts& facts) {
  std::string text;
  for (std::size_t at = 0; at < sentence.size();) {
    // With no '{' left, open is npos and close takes the same value, so the rest of the sentence
    // is appended as it stands; a '{' without its '}' ends the loop in the same way.
    const std::size_t open = sentence.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : sentence.find('}', open);
    if (close == std::string_view::npos) {
      text.append(sentence.substr(at));
      break;
    }
    text.append(sentence.substr(at, open - at));
    const std::string_view name = sentence.substr(open + 1, close - open - 1);
    // The first fact of a name wins, so a case can override a shared fact: for PatternUtf8, word
    // is added as a pattern, ahead of the quoted token added for every mistake.
    const auto fact = std::find_if(facts.named.begin(), facts.named.end(),
                                   [&](const auto& named) { return named.first == name; });
    // A name that no fact has stays in the text with its braces, so a misspelled name can be seen
    // in the output.
    text.append(fact != facts.named.end() ? std::string_view(fact->second)
                                          : sentence.substr(open, close - open + 1));
    at = close + 1;
  }
  return text;
}

}  // namespace

FindingWords wordsOf(const Finding& finding, const Prediction& prediction, const Display& display) {
  const Context c{prediction, display};
  const Facts facts = factsOf(finding, c);
  // at() throws std::out_of_range when the index that factsOf chose is past the sentences of the
  // table entry.
  return {rendered(mistakeText(finding.mistake).sentences.at(facts.sentence), facts)};
}

std::string stopLinesList(std::uint64_t count, const std::vector<StopLine>& first,
                          const Display& display) {
  std::string text;
  for (const StopLine& stop : first) {
    if (!text.empty()) text += "; ";
    text += "line " + groupedCount(stop.number);
    // addStopLine keeps no bytes when no single character could be blamed; the line number then
    // stands alone.
    if (stop.bytes.empty()) continue;
    text += !stop.character ? " is not UTF-8 text (bytes " + hexBytes(stop.bytes) + ")"
            : stop.changed
                ? " holds " + characterText(stop.bytes, display) +
                      ", which EUC-JP turns into another character"
                : " holds " + characterText(stop.bytes, display) + ", which EUC-JP cannot hold";
  }
  // first holds only the earliest of the lines: with a count of 9 and 3 entries, the list ends in
  // "; and more".
  if (count > first.size()) text += "; and more";
  return text;
}

std::string findingText(const Finding& finding, const Prediction& prediction,
                        const Display& display) {
  const FindingWords words = wordsOf(finding, prediction, display);
  const MistakeText& table = mistakeText(finding.mistake);
  // The Windows advice replaces the general one only where the table has some; otherwise the
  // general advice serves there too.
  const std::string_view advice =
      !display.posixShell && !table.windowsAdvice.empty() ? table.windowsAdvice : table.advice;
  // Advice on mending it by hand goes only where --fix does not mend it.
  const bool withAdvice = !advice.empty() && !finding.mend.mends();
  const std::string said = words.text + (withAdvice ? " " + std::string(advice) : ""s) +
                           mendText(finding, Context{prediction, display});
  std::string text = wrapped(said, "  - ", "    ");
  // What follows from it, each in its own words.
  for (const Finding& note : finding.notes) {
    // A note gives its sentence alone: its advice, its mend and notes of its own are not read.
    text += wrapped(wordsOf(note, prediction, display).text, "    + ", "      ");
  }
  return text;
}

std::string reasonText(const Prediction& prediction, FileRole role, bool withPath,
                       const Display& display) {
  const std::string_view path = pathOf(prediction.plan, role);
  // The cases without a usable path come first, as they are told in words of their own; only past
  // them is the errno value of the plan turned into text.
  if (path.empty()) {
    return role == FileRole::Dictionary ? "config.dat names no dictionary"
                                        : "config.dat names no output file";
  }
  // The functions that open files take a path as a C string, which ends at the first 00 byte, so
  // such a path could not reach them whole.
  if (path.find('\0') != std::string_view::npos) {
    const auto show = [&](std::string_view shown) { return nameText(shown, '"', display); };
    return (withPath ? clipped(path, show) + ": " : ""s) +
           "the path holds a 00 byte, which no file name can hold";
  }
  const FileInPlan& file = fileIn(prediction.plan, role);
  // strerror may reuse its buffer at the next call; joining its text to a std::string copies it at
  // once.
  std::string reason =
      (withPath ? pathText(path, display) + ": " : ""s) + std::strerror(file.error);
  const bool writing = role == FileRole::Output || role == FileRole::Report;
  if (!writing || file.step != FileStep::CannotWrite) return reason;
  const WriteJudgement& judgement = writeOf(prediction, role).judgement;
  // ENOSPC from a device, as /dev/full gives it, is not a matter of a full disk, so the text adds
  // that freeing space would not help by saying that every write fails.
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
