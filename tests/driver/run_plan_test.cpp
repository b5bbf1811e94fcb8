/*
 * Runs planRun on small folders and checks the RunPlan it returns: the lines kept and their order,
 * the counts, the report text, the step each file reached and the calls made to a visitor. The
 * tests fill a fresh TempDir and go through planIn. One Sample dictionary serves both the
 * selection test and the visitor test, so their expected counts and positions follow from its
 * seven lines.
 */
#include "driver/run_plan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/euc_bytes.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

using support::C;
using support::I;
using support::KAN;
using support::KANA;
using support::O;
using support::RU;

// Plans a run in a folder: the plan reads config.dat in the working folder.
RunPlan planIn(const support::TempDir& dir, const LineVisitor& visit = {}) {
  // A named local, so that it lasts until planRun has returned; a temporary would be gone before
  // the plan looked for config.dat.
  const support::EnteredFolder entered(dir.path());
  return planRun(visit);
}

std::vector<std::string> keptLines(const RunPlan& plan) {
  std::vector<std::string> lines;
  for (const KeptEntry& entry : plan.selection.entries) lines.emplace_back(entry.line);
  return lines;
}

// A verb, an adjective and a noun, and a dictionary of them with a comment and blank lines.
struct Sample {
  std::string verb = KAN + RU + " " + O + KANA + RU + C + " /(v1) to see/";
  std::string adjective = KAN + I + " " + O + KANA + I + C + " /red/";
  std::string noun = "\xBF\xE5 " + O + "\xA4\xDF\xA4\xBA" + C + " /water/";
  // Declared last because its initializer joins the three members above, and members are
  // initialized in declaration order. It makes seven lines: the comment, the verb ended by CR LF,
  // an empty line, a line of a space and a tab, the noun, the adjective and the verb again. Five
  // count as Lines In; the two blank ones do not.
  std::string dictionary =
      "# comment\n" + verb + "\r\n\n \t\n" + noun + "\n" + adjective + "\n" + verb + "\n";
};

TEST(PlanRun, KeepsWhatTheRuleSelectsInKeyOrder) {
  const Sample sample;
  const std::string& kVerb = sample.verb;
  const std::string& kAdjective = sample.adjective;
  const std::string& kNoun = sample.noun;
  struct Case {
    std::string settings;
    std::vector<std::string> kept;
  };
  // Key 7 names no field, so the lines stay in file order. Key 2 sorts by gloss: "(v1) to see",
  // then "red", then "water". The verb read from the CR LF line is expected without its CR.
  const std::vector<Case> cases{
      {"0 0", {"# comment", kAdjective, kVerb, kVerb, kNoun}},
      {"1 0", {"# comment", kAdjective, kVerb, kVerb, kNoun}},
      {"2 0", {"# comment", kVerb, kVerb, kAdjective, kNoun}},
      {"7 0", {"# comment", kVerb, kNoun, kAdjective, kVerb}},
      {"0 1", {kVerb, kVerb}},
      {"0 2", {kAdjective}},
      {"2 100 water", {kNoun}},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    dir.write("config.dat", "dict.euc out.euc " + c.settings);
    dir.write("dict.euc", sample.dictionary);
    const RunPlan plan = planIn(dir);
    EXPECT_EQ(plan.status, ExitStatus::Completed) << c.settings;
    EXPECT_EQ(keptLines(plan), c.kept) << c.settings;
    EXPECT_EQ(plan.linesRead, 7u) << c.settings;
    EXPECT_EQ(plan.linesIn, 5u) << c.settings;
    // Index 2, because the report starts with an empty line and then Lines In.
    EXPECT_EQ(plan.reportLines[2], "Lines Out: " + std::to_string(c.kept.size())) << c.settings;
    // A completed plan stands at the Writing stage while output and report are still NotReached:
    // the state from which writeRun goes on.
    EXPECT_EQ(plan.stage, RunStage::Writing) << c.settings;
    EXPECT_EQ(fileIn(plan, FileRole::Dictionary).step, FileStep::Read) << c.settings;
    for (const FileRole role : {FileRole::Output, FileRole::Report}) {
      EXPECT_EQ(fileIn(plan, role).step, FileStep::NotReached) << c.settings;
    }
    // Planning opens nothing for writing.
    EXPECT_EQ(dir.names(), (std::set<std::string>{"config.dat", "dict.euc"})) << c.settings;
  }
}

TEST(PlanRun, StopsAtTheFirstFileThatFailsAndTellsWhy) {
  struct Case {
    const char* what;
    bool settings;
    bool dictionaryIsFolder;
    RunStage stage;
    FileRole failed;
    FileStep step;
    IoError error;
  };
  // A folder can be opened for reading on Linux and only the read fails, with EISDIR, hence
  // CannotRead and not CannotOpen.
  const std::vector<Case> cases{
      {"no config.dat", false, false, RunStage::Settings, FileRole::Settings, FileStep::CannotOpen,
       ENOENT},
      {"no dictionary", true, false, RunStage::Dictionary, FileRole::Dictionary,
       FileStep::CannotOpen, ENOENT},
      {"a folder as the dictionary", true, true, RunStage::Dictionary, FileRole::Dictionary,
       FileStep::CannotRead, EISDIR},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    if (c.settings) dir.write("config.dat", "dict.euc out.euc 0 0");
    if (c.dictionaryIsFolder) std::filesystem::create_directory(dir / "dict.euc");
    const RunPlan plan = planIn(dir);
    EXPECT_EQ(plan.status, ExitStatus::FileError) << c.what;
    EXPECT_EQ(plan.stage, c.stage) << c.what;
    EXPECT_EQ(fileIn(plan, c.failed).step, c.step) << c.what;
    EXPECT_EQ(fileIn(plan, c.failed).error, c.error) << c.what;
    EXPECT_EQ(fileIn(plan, FileRole::Output).step, FileStep::NotReached) << c.what;
  }
}

// One visitor call reduced to comparable values. The number counts from 1 over all lines, the
// position from 0 over counted lines only. A blank line also has position 0, so counted is what
// tells it from the first entry.
struct Seen {
  std::uint64_t number;
  bool counted;
  bool kept;
  std::uint64_t position;
  friend bool operator==(const Seen&, const Seen&) = default;
};

TEST(PlanRun, ShowsEveryLineToTheVisitor) {
  support::TempDir dir;
  dir.write("config.dat", "dict.euc out.euc 0 1");
  dir.write("dict.euc", Sample{}.dictionary);
  std::vector<Seen> seen;
  const RunPlan plan = planIn(dir, [&](const LineSeen& line) {
    seen.push_back({line.number, line.parsed != nullptr, line.verdict.kept, line.position});
    if (line.parsed != nullptr) {
      EXPECT_EQ(line.parsed->entry.sourceLine, line.line);
    }
  });
  EXPECT_EQ(plan.status, ExitStatus::Completed);
  EXPECT_EQ(seen, (std::vector<Seen>{{1, true, false, 0},
                                     {2, true, true, 1},
                                     {3, false, false, 0},
                                     {4, false, false, 0},
                                     {5, true, false, 2},
                                     {6, true, false, 3},
                                     {7, true, true, 4}}));
  // ASSERT, since the lines below index both entries.
  ASSERT_EQ(plan.selection.entries.size(), 2u);
  EXPECT_EQ(plan.selection.entries[0].position, 1u);
  EXPECT_EQ(plan.selection.entries[1].position, 4u);
}

}  // namespace
}  // namespace dictsift
