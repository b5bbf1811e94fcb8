// The whole run, in a folder of its own, on arbitrary dictionary bytes and settings drawn from
// the input: it completes with status 0; the report's counts agree with the dictionary and the
// output file; the output is exactly the lines that the rule keeps, each once, in key order,
// lines with equal keys in their input order. The run's plan, made first, reads the settings
// written, opens nothing for writing, shows every line of the file in order (counted unless
// blank, kept exactly when the rule keeps it), and holds what the run then writes.
//
// Input: a byte choosing keyField, a byte choosing selectMode and whether the output replaces
// the dictionary, for selectMode 100 a length byte and that many pattern bytes, then the
// dictionary's bytes.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "driver/run_plan.h"
#include "fuzz_check.h"
#include "support/files.h"
#include "support/reference_lines.h"
#include "support/report_text.h"

namespace {

// The folder the run works in. Each execution goes into it for the run and its files, and comes
// back before anything is checked: libFuzzer then finds the corpus, and writes what it saves,
// where it was told.
struct RunFolder {
  std::filesystem::path path;
  int descriptor = -1;       // of the run's folder
  int startDescriptor = -1;  // of the folder the process was started in
};
RunFolder folder;

void removeRunFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folder.path, ignored);
}

struct Settings {
  std::int32_t keyField = 0;
  std::int32_t selectMode = 0;
  std::string glossPattern;
  bool replaceDictionary = false;  // outputPath names the dictionary itself
};

// Takes the settings from the front of the input and leaves the dictionary's bytes.
Settings takeSettings(std::string_view& input) {
  constexpr std::array<std::int32_t, 6> kModes{0, 1, 2, 100, 100, -7};
  Settings settings;
  settings.keyField = static_cast<std::int32_t>(static_cast<unsigned char>(input[0]) % 5) - 1;
  const auto modeByte = static_cast<unsigned char>(input[1]);
  settings.selectMode = kModes[modeByte % kModes.size()];
  settings.replaceDictionary = modeByte / kModes.size() % 4 == 0;
  input.remove_prefix(2);
  if (settings.selectMode == 100 && !input.empty()) {
    const std::size_t length =
        std::min<std::size_t>(static_cast<unsigned char>(input[0]) % 5, input.size() - 1);
    settings.glossPattern = input.substr(1, length);
    input.remove_prefix(1 + length);
    // A word holds no white space and no 0x1A; such bytes would end the settings' token.
    for (char& c : settings.glossPattern) {
      const auto b = static_cast<unsigned char>(c);
      if (b == 0x20 || (b >= 0x09 && b <= 0x0D) || b == 0x1A) c = 'o';
    }
  }
  return settings;
}

std::string configText(const Settings& settings) {
  std::string text = std::string("dict.euc ") +
                     (settings.replaceDictionary ? "dict.euc " : "out.euc ") +
                     std::to_string(settings.keyField) + " " + std::to_string(settings.selectMode);
  if (!settings.glossPattern.empty()) text += " " + settings.glossPattern;
  return text;
}

// Whether the rule that selectMode names keeps the entry, written out from the rules: every
// entry for a mode that names no rule; for verbs, a headword of at least 4 bytes ending in a
// verb ending, with "(vi)", "(vt)" or "to " in the gloss; for adjectives, a headword of at least
// 4 bytes ending in hiragana i; for mode 100, a gloss that holds the pattern.
bool ruleKeeps(const Settings& settings, const dictsift::DictionaryEntry& entry) {
  using namespace std::string_view_literals;
  // Hiragana ru, su, ku, gu, mu, nu, bu, tsu and u.
  constexpr std::array<std::string_view, 9> kVerbEndings{
      "\xA4\xEB"sv, "\xA4\xB9"sv, "\xA4\xAF"sv, "\xA4\xB0"sv, "\xA4\xE0"sv,
      "\xA4\xCC"sv, "\xA4\xD6"sv, "\xA4\xC4"sv, "\xA4\xA6"sv,
  };
  const std::string_view ending =
      entry.headword.size() >= 4 ? entry.headword.substr(entry.headword.size() - 2) : "";
  const auto glossHolds = [&](std::string_view text) {
    return entry.gloss.find(text) != std::string_view::npos;
  };
  switch (settings.selectMode) {
    case 1:
      return std::ranges::find(kVerbEndings, ending) != kVerbEndings.end() &&
             (glossHolds("(vi)") || glossHolds("(vt)") || glossHolds("to "));
    case 2:
      return ending == "\xA4\xA4"sv;
    case 100:
      return glossHolds(settings.glossPattern);
    default:
      return true;
  }
}

// A line as the plan showed it, noted while the plan runs and checked once the execution is
// back in its starting folder.
struct LineShown {
  std::uint64_t number = 0;
  bool sameLine = false;     // the line is the file's line `number`
  bool counted = false;      // it came with an entry
  bool entryOfLine = false;  // whose sourceLine is the line
  bool kept = false;         // the plan keeps it
  bool ruleKeeps = false;    // the rule, as written here, keeps it
  std::uint64_t position = 0;
  std::string key;  // for a kept line
};

// Plans the run in the working folder, noting every line the plan shows.
std::vector<LineShown> planAndWatch(const Settings& settings,
                                    const std::vector<std::string_view>& lines,
                                    dictsift::RunPlan& plan) {
  std::vector<LineShown> shown;
  plan = dictsift::planRun([&](const dictsift::LineSeen& seen) {
    LineShown& line = shown.emplace_back();
    line.number = seen.number;
    line.sameLine =
        seen.number >= 1 && seen.number <= lines.size() && seen.line == lines[seen.number - 1];
    line.counted = seen.parsed != nullptr;
    line.kept = seen.verdict.kept;
    line.position = seen.position;
    if (seen.parsed == nullptr) return;
    line.entryOfLine = seen.parsed->entry.sourceLine == seen.line;
    line.ruleKeeps = ruleKeeps(settings, seen.parsed->entry);
    if (seen.verdict.kept) line.key = seen.parsed->key;
  });
  return shown;
}

// Every line of the file was shown, in order; counted unless blank, each at its place among the
// counted lines; kept exactly when the rule keeps it. Gives the kept lines in file order.
std::vector<const LineShown*> checkLinesShown(const std::vector<LineShown>& shown,
                                              const std::vector<std::string_view>& lines) {
  FUZZ_CHECK(shown.size() == lines.size());
  std::vector<const LineShown*> kept;
  std::uint64_t counted = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const LineShown& line = shown[i];
    FUZZ_CHECK(line.number == i + 1 && line.sameLine);
    FUZZ_CHECK(line.counted != dictsift::reference::isBlank(lines[i]));
    if (!line.counted) {
      FUZZ_CHECK(!line.kept);
      continue;
    }
    FUZZ_CHECK(line.entryOfLine && line.position == counted++);
    FUZZ_CHECK(line.kept == line.ruleKeeps);
    if (line.kept) kept.push_back(&line);
  }
  return kept;
}

}  // namespace

// The run's files live in memory when the system has a memory file system at /dev/shm, so that
// each execution costs no disk writes; in the temporary folder otherwise.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  std::string pattern = "/dev/shm/dictsift-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    pattern = (std::filesystem::temp_directory_path() / "dictsift-fuzz-XXXXXX").string();
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
  }
  folder.path = pattern;
  folder.descriptor = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  folder.startDescriptor = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  FUZZ_CHECK(folder.descriptor >= 0 && folder.startDescriptor >= 0);
  std::atexit(removeRunFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::string_view input{reinterpret_cast<const char*>(data), size};
  const Settings settings = takeSettings(input);
  const std::string_view dictionary = input;
  // Lines as views of the bytes they come from, which live to the end of the execution.
  const auto lines = dictsift::reference::fileLines<std::string_view>(dictionary);
  const auto counted = dictsift::reference::countedLines<std::string_view>(dictionary);

  FUZZ_CHECK(fchdir(folder.descriptor) == 0);
  std::remove("out.euc");
  std::remove("report.euc");
  dictsift::support::writeFile("config.dat", configText(settings));
  dictsift::support::writeFile("dict.euc", dictionary);
  dictsift::RunPlan plan;
  const std::vector<LineShown> shown = planAndWatch(settings, lines, plan);
  // Planning opens nothing for writing.
  const bool plannedOnly = access("out.euc", F_OK) != 0 && access("report.euc", F_OK) != 0;
  const dictsift::ExitStatus status = dictsift::runDictsift();
  const std::optional<std::string> outputBytes =
      dictsift::support::readFile(settings.replaceDictionary ? "dict.euc" : "out.euc");
  const std::optional<std::string> report = dictsift::support::readFile("report.euc");
  FUZZ_CHECK(fchdir(folder.startDescriptor) == 0);

  FUZZ_CHECK(plannedOnly);
  FUZZ_CHECK(plan.status == dictsift::ExitStatus::Completed && plan.settings.error == 0);
  // The numbers name the field and the rule as written out here: 0 to 2 a field, -1 and 3 none;
  // 1, 2 and 100 their rules, 0 and -7 everything.
  constexpr std::array kKeys{dictsift::KeyField::None, dictsift::KeyField::Headword,
                             dictsift::KeyField::Reading, dictsift::KeyField::Gloss,
                             dictsift::KeyField::None};
  const int keyIndex = settings.keyField + 1;  // -1 to 3 as 0 to 4
  const dictsift::SelectionRule rule =
      settings.selectMode == 1     ? dictsift::SelectionRule::SelectVerbs
      : settings.selectMode == 2   ? dictsift::SelectionRule::SelectAdjectives
      : settings.selectMode == 100 ? dictsift::SelectionRule::SelectGlossContains
                                   : dictsift::SelectionRule::SelectAll;
  const dictsift::RunConfig expected{"dict.euc",
                                     settings.replaceDictionary ? "dict.euc" : "out.euc",
                                     settings.keyField,
                                     settings.selectMode,
                                     settings.glossPattern,
                                     kKeys[static_cast<std::size_t>(keyIndex)],
                                     rule};
  FUZZ_CHECK(plan.settings.config == expected);
  FUZZ_CHECK(plan.linesRead == lines.size() && plan.linesIn == counted.size());
  std::vector<const LineShown*> kept = checkLinesShown(shown, lines);

  FUZZ_CHECK(status == dictsift::ExitStatus::Completed);
  FUZZ_CHECK(outputBytes.has_value() && report.has_value());
  const auto output = dictsift::reference::outputLines<std::string_view>(*outputBytes);
  FUZZ_CHECK(output.wellFormed);
  FUZZ_CHECK(*report == dictsift::support::reportText(counted.size(), output.lines.size()));

  // The output is the kept lines, each once, in key order, lines with equal keys in input order;
  // the plan's selection holds the same lines in the same order.
  std::ranges::stable_sort(kept,
                           [](const LineShown* a, const LineShown* b) { return a->key < b->key; });
  FUZZ_CHECK(output.lines.size() == kept.size() && plan.selection.entries.size() == kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const dictsift::KeptEntry& entry = plan.selection.entries[i];
    FUZZ_CHECK(output.lines[i] == lines[kept[i]->number - 1]);
    FUZZ_CHECK(entry.line == output.lines[i] && entry.key == kept[i]->key &&
               entry.position == kept[i]->position);
  }
  const bool keepsAll = settings.selectMode == 0 || settings.selectMode == -7 ||
                        (settings.selectMode == 100 && settings.glossPattern.empty());
  if (keepsAll) FUZZ_CHECK(output.lines.size() == counted.size());
  return 0;
}
