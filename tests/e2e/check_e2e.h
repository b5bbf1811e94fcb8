#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/check_cases.h"
#include "support/iconv_text.h"
#include "support/printed_lines.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

// What the end-to-end tests of dictsift-check share: they run the built programs in folders of
// their own and look at what they print and leave, and link nothing of the programs.
namespace dictsift::e2e {

namespace fs = std::filesystem;

// One entry under a folder as far as a run can change it: its kind, bytes or link target,
// permissions and modification time.
struct EntryState {
  char kind = '?';
  std::string content;
  unsigned mode = 0;
  std::int64_t modifiedNs = 0;
  friend bool operator==(const EntryState&, const EntryState&) = default;
};

using Snapshot = std::map<std::string, EntryState>;

// Every entry under dir, links not followed.
Snapshot snapshot(const fs::path& dir);

// The names whose entries differ, folders left out: a folder changes with what is made in it.
std::set<std::string> changedFiles(const Snapshot& before, const Snapshot& after);

// Text with its wrapped lines joined: a line break and the indent after it read as one space.
std::string unwrapped(const std::string& text);

// What dictsift-check answered, as far as the tests compare it with a run.
struct CheckAnswer {
  support::ToolRun run;
  std::set<std::string> changes;  // the files in the folder that the run creates or writes over
  std::optional<std::uint64_t> linesIn;
  std::optional<std::uint64_t> linesOut;
  std::string output;  // the output file, when the run creates or empties it, not replaced
};

// The number after the first label in text.
std::optional<std::uint64_t> numberAfter(const std::string& text, const std::string& label);

CheckAnswer answerOf(const support::ToolRun& run, const fs::path& dir);

using support::printedLines;

// A folder with the example dictionary, config.dat when the case has one, and the case's files.
void setUpFolder(const support::TempDir& folder, const support::CheckCase& c);

// Fixtures in other encodings are made by glibc's iconv.
using support::iconvText;

// The columns that a line of UTF-8 takes on a terminal, wide characters two.
std::size_t columns(std::string_view line);

// A dictionary's entries: a headword (empty for a word written in kana alone), a reading and a
// gloss, in EUC-JP.
struct Entry {
  std::string headword;
  std::string reading;
  std::string gloss;
};
const std::vector<Entry>& entries();

// The dictionary as published, "HEADWORD [READING] GLOSS", or as dictsift reads it, with the
// reading in 【】.
std::string dictionaryOf(const std::vector<Entry>& list, bool published);
std::string inUtf8(const std::string& eucJp);

// The first and second tokens of settings: the input path and the output path.
std::string inputOf(const std::string& settings);
std::string outputOf(const std::string& settings);

// The list that dictsift makes from the dictionary written with 【】 under settings, named
// dict.euc in them, and its report.
std::pair<std::optional<std::string>, std::optional<std::string>> referenceRun(
    const std::string& settings, const std::string& moreLines);

// --fix in folder: it ends 0, dictsift then makes the list that the reference settings give (from
// the dictionary with moreLines after it), and a second --fix writes nothing.
std::string expectFixLeadsToTheList(const fs::path& folder, const std::string& referenceSettings,
                                    const std::vector<std::string>& environment = {},
                                    const std::string& moreLines = "");

}  // namespace dictsift::e2e
