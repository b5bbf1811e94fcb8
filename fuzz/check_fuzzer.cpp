// dictsift-check on arbitrary settings and dictionary bytes, with --why on a word of the
// dictionary, against a real run of dictsift on the same files in a second folder:
//  - the check leaves its folder holding config.dat and dict.euc alone, with their bytes and
//    times unchanged;
//  - it predicts the run: the same exit status, a report exactly when the run writes one, and for
//    a run that completes the counts that the plan gives, that report.euc shows, and that the
//    output holds (for the dictionary dict.euc, the lines of the file that are not blank);
//  - its findings are mistakes of the table, in the order of Mistake; it names one whenever the
//    run fails, says "No mistake found." exactly when it names none, and its own status is 0
//    only then and when the run completes; asking --why changes nothing of the prediction;
//  - the answer to --why shows the lines whose headword or reading is the word, as the plan split
//    and judged them (shortened past kWhyShownBytes), the first kWhyLinesShown of them, and
//    counts the rest; the lines near it begin with the word; each verdict begins with "kept"
//    exactly when the line is kept, and a kept line is in the selection;
//  - no control byte reaches the terminal;
//  - the list held against the tags adds up: the lines kept are those with the tag and those
//    without, and --missed lists exactly the tagged lines that the rule does not keep, as many as
//    the answer counts, each with its cause;
//  - --fix's writes, in a third folder, hold what the tests' reference conversion makes of
//    the dictionary, config.dat is rewritten only after every copy is whole, and the old one is
//    kept;
//  - every text is non-empty.
//
// Input: a byte of flags, a length byte and that many bytes of config.dat, then the dictionary's
// bytes. The flags put "dict.euc " or "dict.euc out.euc " before the settings, so that they
// mostly name the dictionary written; pick the line and field of the dictionary that the word
// is taken from; and choose whether the terminal takes UTF-8. A '/' in the settings becomes '_',
// so that every path they name stays inside the folder: the run writes where they say.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "check/analysis/findings.h"
#include "check/analysis/prediction.h"
#include "check/analysis/reach.h"
#include "check/analysis/sayings.h"
#include "check/analysis/why.h"
#include "check/answer/answer.h"
#include "check/mend/mend.h"
#include "check/system/disk_folder.h"
#include "check/system/new_file.h"
#include "check/words/render.h"
#include "check/words/said.h"
#include "driver/run.h"
#include "driver/run_plan.h"
#include "fuzz_check.h"
#include "support/files.h"
#include "support/raw_control.h"
#include "support/reference_conversion.h"
#include "support/reference_lines.h"
#include "support/report_text.h"

namespace {

using namespace std::string_view_literals;
namespace fs = std::filesystem;

// The check works in one folder and the run in another, each entered for its work only: between
// them the execution is back in the folder it started in, where libFuzzer finds the corpus.
struct Folders {
  fs::path top;
  fs::path check;
  fs::path run;
  fs::path fix;  // where --fix writes
  int checkDescriptor = -1;
  int runDescriptor = -1;
  int fixDescriptor = -1;
  int startDescriptor = -1;
};
Folders folders;

void removeFolders() {
  std::error_code ignored;
  fs::remove_all(folders.top, ignored);
}

int openFolder(const fs::path& path) {
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Removes every file in folder; a run makes files only, never folders.
void emptyFolder(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    entries.push_back(entry.path());
  }
  for (const fs::path& entry : entries) FUZZ_CHECK(fs::remove(entry));
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const fs::path& path) {
  struct stat status {};
  FUZZ_CHECK(stat(path.c_str(), &status) == 0);
  return {status.st_size, status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec,
          status.st_ctim.tv_sec * 1000000000LL + status.st_ctim.tv_nsec};
}

// What one input asks for. Its first byte holds flags: bits 0 and 1 choose the words put before
// the settings (none, the dictionary's name, or both names), bit 2 takes the word from between
// lenticular brackets, bit 3 makes the terminal take UTF-8, and bits 4 to 7 pick the line that the
// word comes from.
struct Case {
  std::string config;
  std::string_view dictionary;
  std::vector<std::string_view> lines;  // of the dictionary
  std::string word;
  bool utf8Terminal = false;
};

// The word asked about: the first field of one line of the dictionary, or what stands after its
// first left lenticular bracket up to a right one, so that it is often a headword or a reading.
// --why takes no empty word; the line's first bytes, or hiragana a, stand in for one.
std::string wordFrom(const std::vector<std::string_view>& lines, unsigned choice, bool reading) {
  if (lines.empty()) return "\xA4\xA2";
  const std::string_view line = lines[choice % lines.size()];
  std::string_view word = line.substr(0, line.find_first_of(" \t"));
  const std::size_t bracket = line.find("\xA1\xDA"sv);
  if (reading && bracket != std::string_view::npos) {
    const std::size_t start = bracket + 2;
    word = line.substr(start, line.find("\xA1\xDB"sv, start) - start);
  }
  if (word.empty()) word = line.substr(0, 2);
  return word.empty() ? "\xA4\xA2" : std::string(word);
}

// Takes an input of at least two bytes apart.
Case takeCase(std::string_view input) {
  constexpr std::string_view kPrefixes[] = {""sv, "dict.euc "sv, "dict.euc out.euc "sv,
                                            "dict.euc out.euc "sv};
  const auto flags = static_cast<unsigned char>(input[0]);
  const std::string_view prefix = kPrefixes[flags & 0x03];
  const std::string_view settings = input.substr(2, static_cast<unsigned char>(input[1]));
  Case c;
  c.config = std::string(prefix) + std::string(settings);
  std::replace(c.config.begin() + static_cast<std::ptrdiff_t>(prefix.size()), c.config.end(), '/',
               '_');
  c.dictionary = input.substr(2 + settings.size());
  c.lines = dictsift::reference::fileLines<std::string_view>(c.dictionary);
  c.word = wordFrom(c.lines, flags >> 4, (flags & 0x04) != 0);
  c.utf8Terminal = (flags & 0x08) != 0;
  return c;
}

// A line whose headword or reading is the word, or begins with it, as the plan showed it.
struct LineNoted {
  std::uint64_t number = 0;
  std::uint64_t position = 0;
  std::string line;
  std::string headword;
  std::string reading;
  std::string gloss;
  std::string key;
  bool kept = false;
  dictsift::RuleReason reason = dictsift::RuleReason::KeepsEverything;
  std::string ending;
  std::string marker;
};

struct Noted {
  std::vector<LineNoted> same;  // headword or reading is the word
  std::vector<LineNoted> near;  // neither is, but one begins with it
};

void note(Noted& noted, std::string_view word, const dictsift::LineSeen& seen) {
  if (seen.parsed == nullptr) return;
  const dictsift::DictionaryEntry& entry = seen.parsed->entry;
  const bool same = entry.headword == word || entry.reading == word;
  if (!same && !entry.headword.starts_with(word) && !entry.reading.starts_with(word)) return;
  (same ? noted.same : noted.near)
      .push_back({seen.number, seen.position, std::string(seen.line), std::string(entry.headword),
                  std::string(entry.reading), std::string(entry.gloss),
                  std::string(seen.parsed->key), seen.verdict.kept, seen.verdict.reason,
                  std::string(seen.verdict.ending), std::string(seen.verdict.marker)});
}

bool inSelection(const dictsift::Prediction& prediction, std::uint64_t position) {
  const auto& entries = prediction.plan.selection.entries;
  return std::any_of(entries.begin(), entries.end(),
                     [&](const dictsift::KeptEntry& entry) { return entry.position == position; });
}

// Whether --why kept text as it should: its length, and all of it, or when it is longer than
// kWhyShownBytes, a start that fits in them and lacks no more than the byte of a unit cut off.
bool keptAs(const dictsift::WhyText& kept, std::string_view text) {
  if (kept.length != text.size() || !text.starts_with(kept.shown)) return false;
  if (text.size() <= dictsift::kWhyShownBytes) return kept.shown.size() == text.size();
  return kept.shown.size() <= dictsift::kWhyShownBytes &&
         kept.shown.size() + 1 >= dictsift::kWhyShownBytes;
}

// The rule's verdict on each of the lines, in the words that --why gives a line of the word.
std::vector<std::string> verdictsOn(const std::vector<dictsift::WhyLine>& lines,
                                    const dictsift::Prediction& prediction,
                                    const dictsift::Display& display) {
  dictsift::WhyAnswer asked;
  asked.lines = lines;
  const dictsift::WhySaid said = dictsift::whyOf(asked, prediction);
  FUZZ_CHECK(said.lines.size() == lines.size());
  std::vector<std::string> verdicts;
  for (const dictsift::WhyLineSaid& line : said.lines) {
    verdicts.push_back(dictsift::rendered(line.verdict, display));
  }
  return verdicts;
}

// A line of the answer is the line the plan showed, with its fields, key and verdict, shortened
// only past kWhyShownBytes.
void checkWhyLine(const dictsift::WhyLine& line, const LineNoted& seen,
                  const dictsift::Prediction& prediction, std::string_view verdict) {
  FUZZ_CHECK(line.number == seen.number && line.position == seen.position);
  FUZZ_CHECK(keptAs(line.line, seen.line) && keptAs(line.headword, seen.headword) &&
             keptAs(line.reading, seen.reading) && keptAs(line.gloss, seen.gloss) &&
             keptAs(line.key, seen.key));
  FUZZ_CHECK(line.kept == seen.kept && line.reason == seen.reason && line.ending == seen.ending &&
             line.marker == seen.marker && line.kept == inSelection(prediction, line.position));
  FUZZ_CHECK(verdict.starts_with(line.kept ? "kept"sv : "not kept"sv));
}

void checkWhyAnswer(const dictsift::WhyAnswer& answer, const Noted& noted,
                    const dictsift::Prediction& prediction,
                    const std::vector<std::string_view>& dictionaryLines,
                    const dictsift::Display& display) {
  const std::size_t shown = std::min(noted.same.size(), dictsift::kWhyLinesShown);
  FUZZ_CHECK(answer.lines.size() == shown);
  FUZZ_CHECK(answer.moreLines == noted.same.size() - shown);
  const std::vector<std::string> verdicts = verdictsOn(answer.lines, prediction, display);
  for (std::size_t i = 0; i < shown; ++i) {
    const LineNoted& seen = noted.same[i];
    FUZZ_CHECK(seen.headword == answer.word || seen.reading == answer.word);
    checkWhyLine(answer.lines[i], seen, prediction, verdicts[i]);
  }
  FUZZ_CHECK(answer.nearLines.size() == std::min(noted.near.size(), dictsift::kNearLinesShown));
  const std::vector<std::string> nearVerdicts = verdictsOn(answer.nearLines, prediction, display);
  for (std::size_t i = 0; i < answer.nearLines.size(); ++i) {
    const LineNoted& seen = noted.near[i];
    FUZZ_CHECK(seen.headword != answer.word && seen.reading != answer.word);
    FUZZ_CHECK(seen.headword.starts_with(answer.word) || seen.reading.starts_with(answer.word));
    checkWhyLine(answer.nearLines[i], seen, prediction, nearVerdicts[i]);
  }
  // Read from dict.euc, each line is the file's line of its number.
  if (dictsift::configOf(prediction).inputPath != "dict.euc") return;
  for (const auto* lines : {&answer.lines, &answer.nearLines}) {
    for (const dictsift::WhyLine& line : *lines) {
      FUZZ_CHECK(line.number >= 1 && line.number <= dictionaryLines.size());
      FUZZ_CHECK(keptAs(line.line, dictionaryLines[line.number - 1]));
    }
  }
}

// Findings name mistakes of the table, in the order of Mistake, each with words to show. The
// check is a gate: it names a mistake whenever the run fails, says "No mistake found." exactly
// when it names none, and ends with status 0 only then and when the run completes.
void checkFindings(const dictsift::Prediction& prediction, const std::string& text,
                   const dictsift::Display& display) {
  const std::vector<dictsift::Mistake> table = dictsift::everyMistake();
  FUZZ_CHECK(!dictsift::support::holdsRawControl(text));
  for (std::size_t i = 0; i < prediction.findings.size(); ++i) {
    const dictsift::Finding& finding = prediction.findings[i];
    FUZZ_CHECK(std::find(table.begin(), table.end(), finding.mistake) != table.end() &&
               !dictsift::mistakeRow(finding.mistake).title.empty());
    if (i > 0) FUZZ_CHECK(prediction.findings[i - 1].mistake <= finding.mistake);
    FUZZ_CHECK(!finding.said.empty() && !dictsift::rendered(finding.said, display).empty());
  }
  const bool failed = prediction.plan.status != dictsift::ExitStatus::Completed;
  const bool none = prediction.findings.empty();
  FUZZ_CHECK(!(failed && none));
  FUZZ_CHECK((text.find("No mistake found.") != std::string::npos) == none);
  FUZZ_CHECK(prediction.status == (failed ? static_cast<int>(prediction.plan.status)
                                          : (none ? 0 : dictsift::kMistakeFound)));
}

// The lines that --missed lists, with their causes, as the plan showed them.
struct MissedSeen {
  std::uint64_t listed = 0;
  std::uint64_t kept = 0;
  std::array<std::uint64_t, dictsift::kMissCauses> byCause{};
};

void noteMissed(MissedSeen& missed, const dictsift::LineSeen& seen,
                const dictsift::Display& display) {
  if (seen.parsed != nullptr && seen.verdict.kept) ++missed.kept;
  const std::optional<dictsift::MissCause> cause = dictsift::missCause(seen);
  if (!cause) return;
  // Only a tagged line that the rule does not keep.
  FUZZ_CHECK(!seen.verdict.kept && seen.config != nullptr &&
             dictsift::carriesWordTag(seen.config->rule, seen.parsed->entry.gloss));
  ++missed.listed;
  ++missed.byCause[static_cast<std::size_t>(*cause)];
  // One line of the terminal.
  const std::string line = dictsift::rendered(dictsift::missedLineOf(seen, *cause), display);
  FUZZ_CHECK(line.starts_with("  line ") && line.find('\n') == std::string::npos &&
             !dictsift::support::holdsRawControl(line));
}

// The counts of the answer add up, and match the lines that --missed lists.
void checkReach(const dictsift::Prediction& prediction, const MissedSeen& missed,
                const dictsift::Display& display) {
  const dictsift::RuleReach& reach = prediction.reach;
  const dictsift::RunConfig& config = dictsift::configOf(prediction);
  for (const auto shown : {dictsift::ReachShown::InAnswer, dictsift::ReachShown::AfterMissed}) {
    FUZZ_CHECK(
        !dictsift::support::holdsRawControl(dictsift::reachText(prediction, shown, display)));
  }
  const std::string head = dictsift::rendered(dictsift::missedHeadOf(config), display);
  FUZZ_CHECK(!head.empty() && !dictsift::support::holdsRawControl(head));
  if (!dictsift::isCounted(prediction)) return;
  FUZZ_CHECK(missed.kept == prediction.plan.selection.entries.size());
  if (!dictsift::hasWordTag(config.rule)) {
    FUZZ_CHECK(missed.listed == 0 && reach.tagged == 0);
    return;
  }
  FUZZ_CHECK(reach.taggedKept + reach.untaggedKept == missed.kept);
  FUZZ_CHECK(reach.taggedKept <= reach.tagged);
  FUZZ_CHECK(dictsift::missedCount(reach) == missed.listed);
  FUZZ_CHECK(reach.missedBy == missed.byCause);
}

// --fix's writes in its folder, against a reference conversion: each copy holds what the
// reference makes of the dictionary, and every one planned is written; config.dat is
// rewritten last, only once every copy is written, names the copy, and the old one is kept.
void checkFix(const Case& c, const dictsift::Display& display) {
  emptyFolder(folders.fix);
  dictsift::support::writeFile(folders.fix / "config.dat", c.config);
  dictsift::support::writeFile(folders.fix / "dict.euc", c.dictionary);
  FUZZ_CHECK(fchdir(folders.fixDescriptor) == 0);
  const dictsift::DiskFolder disk;
  const dictsift::Prediction prediction = dictsift::predictRun(disk);
  const dictsift::WorkFolder work = dictsift::openWorkFolder();
  const std::vector<dictsift::FixResult> results = dictsift::carryOut(prediction, disk, work);
  FUZZ_CHECK(fchdir(folders.startDescriptor) == 0);
  const std::vector<dictsift::Action>& plan = prediction.fixPlan;
  FUZZ_CHECK(results.empty() == plan.empty() && results.size() <= plan.size());
  const auto rewrites = [](const dictsift::Action& action) {
    return action.kind == dictsift::ActionKind::RewriteSettings;
  };
  FUZZ_CHECK(std::count_if(plan.begin(), plan.end(), rewrites) ==
             (prediction.settings.done() ? 1 : 0));
  FUZZ_CHECK(!prediction.settings.done() || rewrites(plan.back()));
  bool failed = false;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const dictsift::FixResult& result = results[i];
    FUZZ_CHECK(result.kind == plan[i].kind);
    FUZZ_CHECK(!result.said.empty());
    std::string said = dictsift::renderedLines(result.said, display);
    if (rewrites(plan[i]) && !result.failed()) {
      said += dictsift::settingsLines(prediction.settings.text, display);
    }
    FUZZ_CHECK(!dictsift::support::holdsRawControl(said));
    if (result.kind != dictsift::ActionKind::WriteCopy) continue;
    const dictsift::Conversion& conversion = plan[i].conversion;
    const std::optional<std::string> reference =
        dictsift::support::referenceConversion(std::string(c.dictionary), conversion);
    FUZZ_CHECK(result.readError == 0 && !result.outOfMemory);
    // Every copy the answer promises is one --fix then writes: it was tried by that very
    // conversion, and one it could not write is named beforehand, with no action.
    FUZZ_CHECK(result.copy.whole() && !result.failed());
    FUZZ_CHECK(reference.has_value() == result.copy.whole());
    FUZZ_CHECK(dictsift::support::readFile(folders.fix / conversion.copy) ==
               (result.failed() ? std::nullopt : reference));
    failed = failed || result.failed();
  }
  const bool rewritten =
      !results.empty() && rewrites(plan[results.size() - 1]) && !results.back().failed();
  FUZZ_CHECK(!(failed && rewritten));
  if (rewritten) {
    FUZZ_CHECK(dictsift::support::readFile(folders.fix / prediction.settings.keptAs) == c.config);
  } else {
    FUZZ_CHECK(dictsift::support::readFile(folders.fix / "config.dat") == c.config);
  }
  FUZZ_CHECK(dictsift::support::readFile(folders.fix / "dict.euc") == c.dictionary);
}

// The findings, each said in full as the answer lists them.
bool sameFindings(const dictsift::Prediction& a, const dictsift::Prediction& b,
                  const dictsift::Display& display) {
  return std::equal(a.findings.begin(), a.findings.end(), b.findings.begin(), b.findings.end(),
                    [](const dictsift::Finding& x, const dictsift::Finding& y) {
                      return x.mistake == y.mistake;
                    }) &&
         dictsift::mistakesText(a, dictsift::Row::MistakesFound, display) ==
             dictsift::mistakesText(b, dictsift::Row::MistakesFound, display);
}

}  // namespace

// The folders live in memory when the system has a memory file system at /dev/shm, so that each
// execution costs no disk writes; in the temporary folder otherwise.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::string pattern = "/dev/shm/dictsift-check-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    pattern = (fs::temp_directory_path() / "dictsift-check-fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
  }
  folders.top = pattern;
  folders.check = folders.top / "check";
  folders.run = folders.top / "run";
  folders.fix = folders.top / "fix";
  FUZZ_CHECK(fs::create_directory(folders.check) && fs::create_directory(folders.run) &&
             fs::create_directory(folders.fix));
  folders.checkDescriptor = openFolder(folders.check);
  folders.runDescriptor = openFolder(folders.run);
  folders.fixDescriptor = openFolder(folders.fix);
  folders.startDescriptor = openFolder(".");
  FUZZ_CHECK(folders.checkDescriptor >= 0 && folders.runDescriptor >= 0 &&
             folders.fixDescriptor >= 0 && folders.startDescriptor >= 0);
  std::atexit(removeFolders);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view input{reinterpret_cast<const char*>(data), size};
  const Case c = takeCase(input);
  std::setlocale(LC_CTYPE, c.utf8Terminal ? "C.UTF-8" : "C");

  for (const fs::path& folder : {folders.check, folders.run}) {
    emptyFolder(folder);
    dictsift::support::writeFile(folder / "config.dat", c.config);
    dictsift::support::writeFile(folder / "dict.euc", c.dictionary);
  }
  const FileStamp configStamp = stampOf(folders.check / "config.dat");
  const FileStamp dictionaryStamp = stampOf(folders.check / "dict.euc");

  FUZZ_CHECK(fchdir(folders.checkDescriptor) == 0);
  const dictsift::Display display{c.utf8Terminal, true, {}};
  const dictsift::DiskFolder disk;
  const dictsift::Prediction prediction = dictsift::predictRun(disk);
  dictsift::WhyAnswer answer;
  answer.word = c.word;
  Noted noted;
  MissedSeen missed;
  const dictsift::LineVisitor gather = dictsift::gatherWhy(answer);
  const dictsift::Prediction whyPrediction =
      dictsift::predictRun(disk, [&](const dictsift::LineSeen& seen) {
        gather(seen);
        note(noted, c.word, seen);
        noteMissed(missed, seen, display);
      });
  const std::string text = dictsift::answerText(prediction, folders.check.string(), display);
  const bool read = dictsift::isCounted(whyPrediction);
  const std::string why = read ? dictsift::whyText(answer, whyPrediction, display) : std::string();
  const std::string outcome =
      dictsift::outcomeText(prediction, dictsift::AnswerShown::Whole, display);
  const std::string whyOutcome =
      dictsift::outcomeText(whyPrediction, dictsift::AnswerShown::Whole, display);
  FUZZ_CHECK(fchdir(folders.runDescriptor) == 0);
  const dictsift::ExitStatus status = dictsift::runDictsift();
  FUZZ_CHECK(fchdir(folders.startDescriptor) == 0);

  // The check wrote nothing.
  FUZZ_CHECK((namesIn(folders.check) == std::set<std::string>{"config.dat", "dict.euc"}));
  FUZZ_CHECK(dictsift::support::readFile(folders.check / "config.dat") == c.config);
  FUZZ_CHECK(dictsift::support::readFile(folders.check / "dict.euc") == c.dictionary);
  FUZZ_CHECK(stampOf(folders.check / "config.dat") == configStamp);
  FUZZ_CHECK(stampOf(folders.check / "dict.euc") == dictionaryStamp);

  // Asking why changes nothing of the prediction.
  const dictsift::RunPlan& plan = prediction.plan;
  const dictsift::RunPlan& whyPlan = whyPrediction.plan;
  FUZZ_CHECK(whyPlan.status == plan.status && whyPrediction.status == prediction.status &&
             dictsift::isCounted(whyPrediction) == dictsift::isCounted(prediction) &&
             whyPlan.linesIn == plan.linesIn &&
             whyPlan.selection.entries.size() == plan.selection.entries.size() &&
             sameFindings(whyPrediction, prediction, display));
  FUZZ_CHECK(whyOutcome == outcome);

  FUZZ_CHECK(!text.empty() && !outcome.empty());
  FUZZ_CHECK(!dictsift::support::holdsRawControl(outcome));
  checkFindings(prediction, text, display);
  if (read) {
    FUZZ_CHECK(!why.empty() && !dictsift::support::holdsRawControl(why));
    checkWhyAnswer(answer, noted, whyPrediction, c.lines, display);
  }
  checkReach(whyPrediction, missed, display);
  checkFix(c, display);

  // The check predicts the run.
  FUZZ_CHECK(plan.status == status);
  const std::optional<std::string> report = dictsift::support::readFile(folders.run / "report.euc");
  const bool reportWritten =
      dictsift::fileIn(plan, dictsift::FileRole::Report).step == dictsift::FileStep::Written;
  FUZZ_CHECK(reportWritten == (status == dictsift::ExitStatus::Completed));
  FUZZ_CHECK(report.has_value() == reportWritten);
  if (status != dictsift::ExitStatus::Completed) return 0;
  FUZZ_CHECK(dictsift::isCounted(prediction));
  const std::uint64_t linesOut = plan.selection.entries.size();
  FUZZ_CHECK(dictsift::writeOf(prediction, dictsift::FileRole::Output).lines == linesOut);
  const dictsift::RunConfig& config = dictsift::configOf(prediction);
  if (config.inputPath == "dict.euc") {
    const auto counted = dictsift::reference::countedLines<std::string_view>(c.dictionary);
    FUZZ_CHECK(plan.linesIn == counted.size());
  }
  FUZZ_CHECK(*report == dictsift::support::reportText(plan.linesIn, linesOut));
  // The report is written after the output, over it when they are one file.
  const std::string& outputPath = config.outputPath;
  if (outputPath != "report.euc") {
    const std::optional<std::string> outputBytes =
        dictsift::support::readFile(folders.run / outputPath);
    FUZZ_CHECK(outputBytes.has_value());
    const auto output = dictsift::reference::outputLines<std::string_view>(*outputBytes);
    FUZZ_CHECK(output.wellFormed && output.lines.size() == linesOut);
  }
  return 0;
}
