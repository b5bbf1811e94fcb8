// Fault sweeps: dictsift_faulty, the tool built with fault injection (fault_injection.cpp), runs
// once for every fault point, each in a fresh folder, and the files it leaves are checked
// against a clean run of dictsift. Its trace tells which file each faulted call was on, how
// many bytes reached each file and in which order files were opened and allocations failed.
// A sweep stops at its first failing point and keeps that folder, trace included.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/euc_bytes.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace dictsift {
namespace {

using support::C;
using support::I;
using support::IS;
using support::KAN;
using support::KANA;
using support::KANA2;
using support::LC;
using support::O;
using support::RC;
using support::RU;
using support::U;

constexpr std::string_view kOldOut = "old output\r\n";
constexpr std::string_view kOldReport = "old report\r\n";
constexpr std::string_view kTraceName = "fault.trace";

// ---------------------------------------------------------------------------------------------
// The trace of a faulty run (its format is described in fault_injection.cpp).

using TraceLine = std::vector<std::string_view>;

// The lines refer to the text, which copies of the trace share.
struct Trace {
  std::shared_ptr<const std::string> text;
  std::vector<TraceLine> lines;
  bool ended = false;                            // the run reached a normal exit
  std::map<std::string, std::uint64_t> calls{};  // by kind: open, read, write, alloc
  std::uint64_t unfreed = 0;                     // allocations never freed
  std::uint64_t unclosed = 0;                    // files left open at the exit
};

std::uint64_t number(std::string_view text) {
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

Trace parseTrace(std::string bytes) {
  Trace trace;
  trace.text = std::make_shared<const std::string>(std::move(bytes));
  std::string_view text = *trace.text;
  while (!text.empty()) {
    const std::size_t lineFeed = text.find('\n');
    std::string_view row = text.substr(0, lineFeed);
    text.remove_prefix(lineFeed == std::string_view::npos ? text.size() : lineFeed + 1);
    TraceLine line;
    while (!row.empty()) {
      const std::size_t space = row.find(' ');
      line.emplace_back(row.substr(0, space));
      row.remove_prefix(space == std::string_view::npos ? row.size() : space + 1);
    }
    if (line.size() == 9 && line[0] == "end") {
      trace.ended = true;
      trace.calls = {{"open", number(line[1])},  {"read", number(line[2])},
                     {"write", number(line[3])}, {"alloc", number(line[4])},
                     {"sync", number(line[7])},  {"name", number(line[8])}};
      trace.unfreed = number(line[5]);
      trace.unclosed = number(line[6]);
    }
    trace.lines.push_back(std::move(line));
  }
  return trace;
}

bool isError(std::string_view action) {
  return action != "EINTR" && action != "short" && action != "trickle";
}

// Where the first injected failure that a run reached stands in its trace: "fault <kind> <n>
// <action> <path>" with an error as the action, or "fault alloc <n>". Short and interrupted
// calls are not failures.
std::optional<std::size_t> failurePosition(const Trace& trace) {
  for (std::size_t i = 0; i < trace.lines.size(); ++i) {
    const TraceLine& line = trace.lines[i];
    if (line.empty() || line[0] != "fault") continue;
    if ((line.size() == 3 && line[1] == "alloc") || (line.size() == 5 && isError(line[3]))) {
      return i;
    }
  }
  return std::nullopt;
}

// Bytes handed to the system for path in the trace lines before `end`.
std::uint64_t bytesWritten(const Trace& trace, std::string_view path, std::size_t end) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < end && i < trace.lines.size(); ++i) {
    const TraceLine& line = trace.lines[i];
    if (line.size() == 4 && line[0] == "write" && line[3] == path && line[2] != "-1") {
      sum += number(line[2]);
    }
  }
  return sum;
}

// Whether path was opened for writing (created or emptied) in the trace lines before `end`.
bool openedForWriting(const Trace& trace, std::string_view path, std::size_t end) {
  for (std::size_t i = 0; i < end && i < trace.lines.size(); ++i) {
    const TraceLine& line = trace.lines[i];
    if (line.size() == 4 && line[0] == "open" && line[1] == "w" && line[3] == path) return true;
  }
  return false;
}

// The whole lines among the first `bytes` bytes of complete.
std::string wholeLines(const std::string& complete, std::uint64_t bytes) {
  const std::size_t size = std::min<std::size_t>(complete.size(), bytes);
  const std::size_t lastLineFeed = size == 0 ? std::string::npos : complete.rfind('\n', size - 1);
  return complete.substr(0, lastLineFeed == std::string::npos ? 0 : lastLineFeed + 1);
}

// ---------------------------------------------------------------------------------------------
// Runs.

// The settings and dictionary of a run, what a clean run of dictsift leaves, and the trace of
// dictsift_faulty without faults, whose counts bound the sweeps.
struct Scenario {
  std::string settings;  // after "dict.euc out.euc "
  std::string dictionary;
  std::string out;  // as dictsift writes them without faults
  std::string report;
  Trace clean;
};

// Whether the output file and report.euc exist, with old bytes, before a run.
enum class Before { Missing, Present };

// The folder of one run, kept when a check on it failed.
struct FaultyRun {
  support::TempDir dir;
  support::ToolRun result;
  Trace trace;
};

void prepare(const support::TempDir& dir, const Scenario& scenario, Before before) {
  dir.write("config.dat", "dict.euc out.euc " + scenario.settings);
  dir.write("dict.euc", scenario.dictionary);
  if (before == Before::Present) {
    dir.write("out.euc", kOldOut);
    dir.write("report.euc", kOldReport);
  }
}

// ASAN_OPTIONS as the tests got them, with leak checking off: under ASan it costs more than a
// run itself, and the trace's end line already tells whether every allocation was freed.
std::string withoutLeakChecks() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") +
         (options != nullptr && *options != '\0' ? ":" : "") + "detect_leaks=0";
}

// Runs dictsift_faulty on the scenario with the fault plan; its trace goes into the folder.
void runFaulty(FaultyRun& run, const Scenario& scenario, Before before, const std::string& plan) {
  prepare(run.dir, scenario, before);
  run.result = support::runProgram(
      DICTSIFT_FAULTY_EXE, {}, run.dir.path(), {},
      {"DICTSIFT_FAULT=" + plan, "DICTSIFT_FAULT_TRACE=" + (run.dir / kTraceName).string(),
       withoutLeakChecks()});
  run.trace = parseTrace(run.dir.read(kTraceName).value_or(""));
}

// The scenario of settings and dictionary: runs dictsift on them, and checks that
// dictsift_faulty without faults leaves the same files and ends its trace.
Scenario scenarioOf(const std::string& settings, const std::string& dictionary) {
  Scenario scenario{settings, dictionary, "", "", {}};
  {
    support::TempDir dir;
    prepare(dir, scenario, Before::Missing);
    EXPECT_EQ(support::runTool(dir.path()).exitStatus, 0) << scenario.settings;
    scenario.out = dir.read("out.euc").value_or("<missing>");
    scenario.report = dir.read("report.euc").value_or("<missing>");
  }
  FaultyRun run;
  runFaulty(run, scenario, Before::Missing, "");
  EXPECT_EQ(run.result.exitStatus, 0) << scenario.settings;
  EXPECT_TRUE(run.trace.ended) << scenario.settings;
  EXPECT_EQ(run.dir.read("out.euc"), scenario.out) << scenario.settings;
  EXPECT_EQ(run.dir.read("report.euc"), scenario.report) << scenario.settings;
  // Nothing is allocated once the output is open: a lack of memory can only come before it.
  bool outputOpened = false;
  for (const TraceLine& line : run.trace.lines) {
    if (line.size() != 4 || line[0] != "open" || line[1] != "w" || line[3] != "out.euc") continue;
    outputOpened = true;
    EXPECT_EQ(number(line[2]), run.trace.calls["alloc"])
        << scenario.settings << ": allocated after the output was opened";
  }
  EXPECT_TRUE(outputOpened) << scenario.settings;
  scenario.clean = run.trace;
  return scenario;
}

// What a run must leave: its exit status and the bytes of the two files it writes, nullopt
// for a file that must not exist.
struct Expected {
  int status = 0;
  std::optional<std::string> out;
  std::optional<std::string> report;
};

std::optional<std::string> old(Before before, std::string_view bytes) {
  if (before == Before::Missing) return std::nullopt;
  return std::string(bytes);
}

// What a run must leave after the fault that its trace shows.
//  - No failure (none planned, or only short and interrupted calls): what the clean run left.
//  - A failure: status 2 for a failed allocation or an open that fails for lack of memory, 1
//    for any other. Each file the run writes stays as it was at the failure: a file not yet
//    opened keeps its old bytes or stays missing; one opened holds what had been written to it
//    by then, whole lines only. But a file whose write failed is cut back to its last whole
//    line: it holds the whole lines among the bytes that reached it.
Expected expectedAfter(const Scenario& scenario, Before before, const Trace& trace) {
  const std::optional<std::size_t> at = failurePosition(trace);
  if (!at) return {0, scenario.out, scenario.report};
  const TraceLine& fault = trace.lines[*at];
  const bool outOfMemory = fault[1] == "alloc" || fault[3] == "ENOMEM";
  const std::string_view failedWrite = fault[1] == "write" ? fault[4] : "";
  const auto file = [&](std::string_view path, const std::string& complete,
                        std::string_view oldBytes) -> std::optional<std::string> {
    if (!openedForWriting(trace, path, *at)) return old(before, oldBytes);
    const std::uint64_t written = bytesWritten(trace, path, *at);
    if (path == failedWrite) return wholeLines(complete, written);
    EXPECT_EQ(wholeLines(complete, written).size(), written) << path << " had a cut line";
    return complete.substr(0, written);
  };
  return {outOfMemory ? 2 : 1, file("out.euc", scenario.out, kOldOut),
          file("report.euc", scenario.report, kOldReport)};
}

// Whether a file holds the bytes expected, nullopt meaning that it must not exist; told
// briefly, so that a failure on a large output does not print it whole.
::testing::AssertionResult holds(const std::optional<std::string>& actual,
                                 const std::optional<std::string>& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  if (!actual || !expected) {
    return ::testing::AssertionFailure() << (actual ? "exists" : "is missing");
  }
  const auto differ =
      std::mismatch(actual->begin(), actual->end(), expected->begin(), expected->end());
  const auto at = static_cast<std::size_t>(differ.first - actual->begin());
  return ::testing::AssertionFailure()
         << "holds " << actual->size() << " bytes, expected " << expected->size()
         << ", first difference at " << at << ": "
         << ::testing::PrintToString(actual->substr(at > 20 ? at - 20 : 0, 60)) << " against "
         << ::testing::PrintToString(expected->substr(at > 20 ? at - 20 : 0, 60));
}

// Checks a run against what it must leave: status, both files, no other file created, the
// settings and dictionary untouched, nothing printed, nothing left allocated or open. False when
// a check failed.
bool check(const FaultyRun& run, const Scenario& scenario, const Expected& expected,
           const std::string& plan) {
  const ::testing::ScopedTrace where(__FILE__, __LINE__,
                                     "settings '" + scenario.settings + "', plan " + plan);
  EXPECT_EQ(run.result.exitStatus, expected.status);
  EXPECT_TRUE(run.trace.ended) << "no normal exit";
  EXPECT_EQ(run.trace.unfreed, 0u) << "allocations never freed";
  EXPECT_EQ(run.trace.unclosed, 0u) << "files left open";
  const bool faulted =
      std::any_of(run.trace.lines.begin(), run.trace.lines.end(),
                  [](const TraceLine& line) { return !line.empty() && line[0] == "fault"; });
  EXPECT_EQ(faulted, !plan.empty()) << "the planned fault was not reached";
  EXPECT_EQ(run.result.out, "");
  EXPECT_EQ(run.result.err, "");
  EXPECT_TRUE(holds(run.dir.read("out.euc"), expected.out)) << "out.euc";
  EXPECT_TRUE(holds(run.dir.read("report.euc"), expected.report)) << "report.euc";
  EXPECT_EQ(run.dir.read("config.dat"), "dict.euc out.euc " + scenario.settings);
  EXPECT_FALSE(openedForWriting(run.trace, "dict.euc", run.trace.lines.size()));
  std::set<std::string> names{"config.dat", "dict.euc", std::string(kTraceName)};
  if (expected.out) names.insert("out.euc");
  if (expected.report) names.insert("report.euc");
  EXPECT_EQ(run.dir.names(), names);
  return !::testing::Test::HasFailure();
}

// One fault point: a plan run on the scenario, checked. False when a check failed.
bool ioFaultPoint(const Scenario& scenario, Before before, const std::string& plan) {
  FaultyRun run;
  runFaulty(run, scenario, before, plan);
  return check(run, scenario, expectedAfter(scenario, before, run.trace), plan);
}

// One allocation fault point: the plan run on the scenario and checked. The run is left in
// `run`; the result is where in the trace the allocation failed, or nothing when it was not made
// or a check failed.
std::optional<std::size_t> allocationFaultPoint(FaultyRun& run, const Scenario& scenario,
                                                Before before, const std::string& plan) {
  runFaulty(run, scenario, before, plan);
  const std::optional<std::size_t> at = failurePosition(run.trace);
  EXPECT_TRUE(at) << plan << ": the allocation was not made";
  if (!at || !check(run, scenario, expectedAfter(scenario, before, run.trace), plan)) return {};
  return at;
}

// Tallies fault points for the closing figures, printed at the end of a sweep.
struct Tally {
  std::map<std::string, std::uint64_t> points;
  void print(const char* sweep) const {
    std::string text;
    for (const auto& [what, count] : points) text += " " + what + "=" + std::to_string(count);
    std::printf("[ fault points ] %s:%s\n", sweep, text.c_str());
  }
};

// ---------------------------------------------------------------------------------------------
// Dictionaries and settings.

std::string concatenated(const std::vector<std::string>& parts) {
  std::string bytes;
  for (const std::string& part : parts) bytes += part;
  return bytes;
}

std::string toSee() {
  return "\xB8\xAB" + RU + " " + O + "\xA4\xDF" + RU + C + " /(v1,vt) to see/";
}

// Every kind of line: comment, verbs (by a marker and by "to " inside a word), an adjective, a
// line without a reading, corner brackets (a built field), CR LF, a lone CR, a blank line, equal
// keys, a NUL, and a last line without a line feed, ended by 0x1A.
std::string smallDictionary() {
  return concatenated({
      "# comment\n",
      "\xBF\xA9\xA4\xD9" + RU + " " + O + "\xA4\xBF\xA4\xD9" + RU + C + " /(v1,vt) to eat/\n",
      toSee() + "\r\n",
      KAN + U + " " + O + KANA + U + C + " /a potato (v5u)/\n",
      "\xC0\xD6" + I + " " + O + "\xA4\xA2\xA4\xAB" + I + C + " /red/\n",
      KANA2 + " /a kana word/\n",
      LC + KAN + RC + I + " " + O + KANA + C + " /water in brackets/\n",
      " \t" + IS + "\n",
      "b " + O + "x" + C + " water\rlone CR\n",
      toSee() + "\n",
      "a " + O + "y" + C + " cut at NUL" + std::string(1, '\0') + "unseen\n",
      "z last line without a line feed\x1A",
      "after the end mark\n",
  });
}

// The same kinds of line in fewer bytes, for the sweeps that take one byte a call.
std::string tinyDictionary() {
  return concatenated({
      "# c\n",
      toSee() + "\r\n",
      "b " + O + "x" + C + " w\rCR\n",
      "a " + O + "y" + C + " NUL" + std::string(1, '\0') + "x\n",
      " \t" + IS + "\n",
      "z no LF\x1A",
      "after\n",
  });
}

// Each selection rule, keyed by each field.
std::vector<std::string> allSettings() {
  std::vector<std::string> settings;
  for (const char* key : {"0", "1", "2"}) {
    for (const char* rule : {"0", "1", "2", "100 water"}) {
      settings.push_back(std::string(key) + " " + rule);
    }
  }
  return settings;
}

// Each selection rule once, and each key field: the reads do not depend on them, and the
// writes only through the lines selected.
constexpr std::array<std::string_view, 4> kRuleSettings{"1 0", "0 1", "1 2", "2 100 water"};

// Several thousand lines, about 200 KB, in no key order; every third a verb.
std::string largeDictionary() {
  std::string dictionary;
  for (int i = 0; i < 4000; ++i) {
    const std::string number = std::to_string(i * 7919 % 4001);
    const bool verb = i % 3 == 0;
    for (const std::string& part : {KAN, number, verb ? RU : I, " " + O, KANA, number, C}) {
      dictionary += part;
    }
    dictionary += verb ? " /(v5r,vt) to do thing " : " /a gloss of thing ";
    dictionary += number;
    dictionary += "/\n";
  }
  return dictionary;
}

// Enough lines that both counts of the report take five digits or more, too long for a string's
// own small buffer: writing the report then takes memory too.
std::string dictionaryWithLongCounts() {
  std::string dictionary;
  for (int i = 0; i < 12000; ++i) dictionary += "k" + std::to_string(i) + " g\n";
  return dictionary;
}

// An entry of a fault plan: what call n of kind does.
std::string planEntry(const std::string& kind, std::uint64_t n, const std::string& action) {
  return kind + ":" + std::to_string(n) + ":" + action;
}

// The plans for call n of kind: each error, an interruption and, for a read or write, a short
// call, and a short call followed by an error on the next, which for a write is a disk that
// fills mid-line.
std::vector<std::string> plansFor(const std::string& kind, std::uint64_t n) {
  if (kind == "open") {
    return {planEntry(kind, n, "EACCES"), planEntry(kind, n, "EIO"), planEntry(kind, n, "ENOMEM"),
            planEntry(kind, n, "EINTR")};
  }
  std::vector<std::string> plans;
  for (const char* action : {"EIO", "ENOSPC", "EFBIG", "EINTR", "short"}) {
    plans.push_back(planEntry(kind, n, action));
  }
  plans.push_back(planEntry(kind, n, "short") + "," +
                  planEntry(kind, n + 1, kind == "read" ? "EIO" : "ENOSPC"));
  return plans;
}

// Whether the output and report are present before a run, or missing: half of the runs each,
// taken in turn as i counts up.
Before alternate(std::uint64_t i) {
  return i % 2 == 0 ? Before::Present : Before::Missing;
}

// Every call n of kind with each plan. Each plan, and each call, meets the output and report
// both present and missing: the state alternates between plans and from one call to the next.
// False when a check failed.
bool sweepCalls(const Scenario& scenario, const std::string& kind,
                const std::vector<std::uint64_t>& calls, Tally& tally) {
  for (const std::uint64_t n : calls) {
    const std::vector<std::string> plans = plansFor(kind, n);
    for (std::size_t k = 0; k < plans.size(); ++k) {
      if (!ioFaultPoint(scenario, alternate(n + k), plans[k])) return false;
      ++tally.points[kind];
    }
  }
  return true;
}

std::vector<std::uint64_t> upTo(std::uint64_t count) {
  std::vector<std::uint64_t> calls;
  for (std::uint64_t n = 1; n <= count; ++n) calls.push_back(n);
  return calls;
}

// ---------------------------------------------------------------------------------------------
// The sweeps.

// Every open, read and write of a run on the small dictionary, under each rule, failed,
// interrupted and shortened in turn.
TEST(FaultSweep, EveryOpenReadAndWriteOnASmallDictionary) {
  Tally tally;
  for (const std::string_view settings : kRuleSettings) {
    const Scenario scenario = scenarioOf(std::string(settings), smallDictionary());
    ASSERT_FALSE(::testing::Test::HasFailure());
    for (const std::string kind : {"open", "read", "write"}) {
      ASSERT_TRUE(sweepCalls(scenario, kind, upTo(scenario.clean.calls.at(kind)), tally));
    }
  }
  tally.print("small dictionary, 4 settings");
}

// Every read and write moves one byte at a time, and each in turn fails: a settings file or a
// dictionary that fails at any byte, and an output or report that fails after any byte, the
// line ends included.
TEST(FaultSweep, EveryByteOnATinyDictionary) {
  Tally tally;
  const Scenario scenario = scenarioOf("1 0", tinyDictionary());
  ASSERT_FALSE(::testing::Test::HasFailure());
  for (const std::string kind : {"read", "write"}) {
    const std::string trickle = kind + ":*:trickle";
    FaultyRun slow;
    runFaulty(slow, scenario, Before::Present, trickle);
    ASSERT_TRUE(check(slow, scenario, {0, scenario.out, scenario.report}, trickle));
    const std::uint64_t count = slow.trace.calls[kind];
    ASSERT_GT(count, kind == "read" ? scenario.dictionary.find('\x1A') : scenario.out.size());
    for (std::uint64_t n = 1; n <= count; ++n) {
      const std::string error = kind == "read" ? "EIO" : (n % 2 == 0 ? "ENOSPC" : "EFBIG");
      const std::string plan = trickle + "," + planEntry(kind, n, error);
      ASSERT_TRUE(ioFaultPoint(scenario, alternate(n / 2), plan));
      ++tally.points[kind];
    }
  }
  tally.print("tiny dictionary, one byte per call");
}

// Over a dictionary of several thousand lines: sampled writes, every read, and every read once
// the file comes in halves.
TEST(FaultSweep, SampledCallsOnALargeDictionary) {
  Tally tally;
  const Scenario scenario = scenarioOf("1 0", largeDictionary());
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::uint64_t writes = scenario.clean.calls.at("write");
  ASSERT_GT(writes, 4000u);
  // The first writes of the output, its last, the four of the report, and some between.
  std::set<std::uint64_t> sampled{1,          2,          writes - 5, writes - 4,
                                  writes - 3, writes - 2, writes - 1, writes};
  for (std::uint64_t n = 1; n < writes; n += writes / 10) sampled.insert(n);
  ASSERT_TRUE(sweepCalls(scenario, "write", {sampled.begin(), sampled.end()}, tally));
  ASSERT_TRUE(sweepCalls(scenario, "read", upTo(scenario.clean.calls.at("read")), tally));

  FaultyRun halves;
  runFaulty(halves, scenario, Before::Present, "read:*:short");
  ASSERT_TRUE(check(halves, scenario, {0, scenario.out, scenario.report}, "read:*:short"));
  for (std::uint64_t n = 1; n <= halves.trace.calls["read"]; ++n) {
    const std::string plan = "read:*:short,read:" + std::to_string(n) + ":EIO";
    ASSERT_TRUE(ioFaultPoint(scenario, alternate(n), plan));
    ++tally.points["read in halves"];
  }
  tally.print("large dictionary (4,000 lines)");
}

// Every allocation of a run on the small dictionary, under every rule and key field, fails in
// turn, once or from then on: status 2, and the output and report as they were, since every
// allocation comes before the output is opened. Each way meets the output and report present for
// half of the allocations and missing for the other half.
TEST(FaultSweep, EveryAllocationOnASmallDictionary) {
  Tally tally;
  for (const std::string& settings : allSettings()) {
    const Scenario scenario = scenarioOf(settings, smallDictionary());
    ASSERT_FALSE(::testing::Test::HasFailure());
    const std::uint64_t allocations = scenario.clean.calls.at("alloc");
    ASSERT_GT(allocations, 0u);
    for (std::uint64_t n = 1; n <= allocations; ++n) {
      const std::array<std::string, 2> plans{"alloc:" + std::to_string(n),
                                             "alloc:" + std::to_string(n) + "+"};
      for (std::size_t k = 0; k < plans.size(); ++k) {
        const std::string& plan = plans[k];
        FaultyRun run;
        const std::optional<std::size_t> at =
            allocationFaultPoint(run, scenario, alternate(n + k), plan);
        ASSERT_TRUE(at);
        ++tally.points[plan.back() == '+' ? "alloc from then on" : "alloc once"];
        EXPECT_FALSE(openedForWriting(run.trace, "out.euc", *at)) << plan;
      }
    }
  }
  tally.print("small dictionary, 12 settings");
}

// Every allocation of a run whose report needs memory of its own fails in turn: as everywhere,
// status 2, and the report's lines are built before the output is opened, so that an old output
// and an old report are never lost to a lack of memory.
TEST(FaultSweep, EveryAllocationWithLongCounts) {
  Tally tally;
  const Scenario scenario = scenarioOf("0 0", dictionaryWithLongCounts());
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::uint64_t allocations = scenario.clean.calls.at("alloc");
  for (std::uint64_t n = 1; n <= allocations; ++n) {
    const std::string plan = "alloc:" + std::to_string(n);
    FaultyRun run;
    const std::optional<std::size_t> at = allocationFaultPoint(run, scenario, alternate(n), plan);
    ASSERT_TRUE(at);
    EXPECT_FALSE(openedForWriting(run.trace, "out.euc", *at)) << plan;
    ++tally.points["alloc once"];
  }
  tally.print("12,000 lines, counts of five digits");
}

}  // namespace
}  // namespace dictsift

namespace dictsift {
namespace {

// ---------------------------------------------------------------------------------------------
// dictsift-check --fix under faults: every open, read, write, sync and naming call of a --fix that
// converts a published dictionary in UTF-8 and rewrites config.dat fails in turn, as a full disk,
// a quota, the file-size limit, a name taken meanwhile, a file system that refuses a way of naming,
// or an error. Whatever fails, nothing is written over, nothing cut short stands under a name, no
// temporary is left, config.dat names the copy only once the copy is whole, and a second --fix,
// without faults, finishes the job.

constexpr std::string_view kPublished =
    "\xE9\xA3\x9F\xE3\x81\xB9\xE3\x82\x8B [\xE3\x81\x9F\xE3\x81\xB9\xE3\x82\x8B] /(v1,vt) to eat/\n"
    "\xE8\xA6\x8B\xE3\x82\x8B [\xE3\x81\xBF\xE3\x82\x8B] /(v1,vt) to see/\n"
    "\xE3\x81\x82\xE3\x82\x84\xE3\x81\x99 /(v5s,vt) to cuddle/\n";
constexpr std::string_view kSettings = "edict verbs.euc 0 1\n";
constexpr std::string_view kFixedSettings = "edict.euc verbs.euc 0 1\n";

struct FixRun {
  support::TempDir dir;
  support::TempDir traced;  // the trace, kept out of the folder that is looked at
  support::ToolRun result;
  Trace trace;
};

void runFaultyFix(FixRun& run, const std::string& plan) {
  run.dir.write("edict", std::string(kPublished));
  run.dir.write("config.dat", std::string(kSettings));
  run.result = support::runProgram(
      DICTSIFT_CHECK_FAULTY_EXE, {"--fix"}, run.dir.path(), {},
      {"DICTSIFT_FAULT=" + plan, "DICTSIFT_FAULT_TRACE=" + (run.traced / kTraceName).string(),
       withoutLeakChecks()});
  run.trace = parseTrace(run.traced.read(kTraceName).value_or(""));
}

// What a --fix that failed at some point may leave; true when it holds.
bool leftSafely(const FixRun& run, const std::string& copy, const std::string& plan) {
  SCOPED_TRACE(plan + "\n" + run.result.out + run.result.err);
  const std::set<std::string> names = run.dir.names();
  for (const std::string& name : names) {
    EXPECT_TRUE(name == "edict" || name == "config.dat" || name == "edict.euc" ||
                name == "config-old.dat")
        << name << " left behind";
  }
  EXPECT_EQ(run.dir.read("edict"), std::string(kPublished));
  if (names.contains("edict.euc")) {
    EXPECT_EQ(run.dir.read("edict.euc"), copy) << "a copy cut short";
  }
  if (names.contains("config-old.dat")) {
    EXPECT_EQ(run.dir.read("config-old.dat"), std::string(kSettings));
  }
  const std::optional<std::string> settings = run.dir.read("config.dat");
  EXPECT_TRUE(settings == kSettings || settings == kFixedSettings) << settings.value_or("none");
  if (settings == kFixedSettings) {
    EXPECT_TRUE(names.contains("edict.euc")) << "config.dat names no copy";
    EXPECT_TRUE(names.contains("config-old.dat")) << "the old config.dat is not kept";
  }
  const int status = run.result.exitStatus;
  if (run.result.signal != 0) {
    EXPECT_EQ(run.result.signal, SIGTERM);
  } else {
    EXPECT_TRUE(status == 0 || status == 1 || status == 2 || status == 3) << status;
  }
  if (status == 0) {
    EXPECT_EQ(settings, kFixedSettings) << "status 0, the job not done";
  }
  // A second --fix, with nothing failing, finishes the job.
  const support::ToolRun again = support::runCheck(run.dir.path(), {"--fix"});
  EXPECT_EQ(again.exitStatus, 0) << again.out;
  EXPECT_EQ(run.dir.read("config.dat"), kFixedSettings);
  EXPECT_EQ(run.dir.read("edict.euc"), copy);
  return !::testing::Test::HasFailure();
}

TEST(FaultSweep, FixUnderEveryFault) {
  FixRun clean;
  runFaultyFix(clean, "");
  ASSERT_EQ(clean.result.exitStatus, 0) << clean.result.out << clean.result.err;
  ASSERT_TRUE(clean.trace.ended);
  const std::string copy = clean.dir.read("edict.euc").value_or("<none>");
  ASSERT_EQ(clean.dir.read("config.dat"), kFixedSettings);
  const std::map<std::string, std::vector<std::string>> actions{
      {"open", {"EACCES", "EIO"}},
      {"read", {"EIO"}},
      {"write", {"ENOSPC", "EDQUOT", "EFBIG", "EIO", "short"}},
      {"sync", {"EIO"}},
      {"name", {"EEXIST", "EPERM", "EIO"}},
  };
  std::uint64_t points = 0;
  for (const auto& [kind, faults] : actions) {
    const std::uint64_t calls = clean.trace.calls.at(kind);
    EXPECT_GT(calls, 0U) << kind;
    for (std::uint64_t call = 1; call <= calls; ++call) {
      for (const std::string& fault : faults) {
        std::string plan = kind;
        plan.append(":").append(std::to_string(call)).append(":").append(fault);
        FixRun run;
        runFaultyFix(run, plan);
        ++points;
        ASSERT_TRUE(leftSafely(run, copy, plan));
      }
    }
  }
  std::printf("--fix under faults: %llu points, each safe\n",
              static_cast<unsigned long long>(points));
}

// SIGTERM right after any call that opens, writes, syncs or names a file of a --fix: the check
// ends by it, and leaves no temporary, no copy cut short, and config.dat naming a whole copy or
// as it was, just as under a fault.
TEST(FaultSweep, FixEndedBySignalAfterEveryCall) {
  FixRun clean;
  runFaultyFix(clean, "");
  ASSERT_EQ(clean.result.exitStatus, 0) << clean.result.out << clean.result.err;
  const std::string copy = clean.dir.read("edict.euc").value_or("<none>");
  std::uint64_t points = 0;
  for (const std::string kind : {"open", "write", "sync", "name"}) {
    for (std::uint64_t call = 1; call <= clean.trace.calls.at(kind); ++call) {
      const std::string plan = kind + ":" + std::to_string(call) + ":SIGTERM";
      FixRun run;
      runFaultyFix(run, plan);
      ++points;
      EXPECT_EQ(run.result.signal, SIGTERM) << plan;
      ASSERT_TRUE(leftSafely(run, copy, plan));
    }
  }
  std::printf("--fix ended by a signal: %llu points, each safe\n",
              static_cast<unsigned long long>(points));
}

// SIGTERM and SIGKILL right after any call of a --fix on a file system that makes no link, where
// each name is reserved empty before the file is renamed over it. SIGTERM leaves nothing of its
// own. SIGKILL, which no handler sees, may leave a name whole or empty, beside its hidden
// temporary. Either way config.dat names a whole copy or is as it was, and the next --fix removes
// what a killed one left and finishes the job.
TEST(FaultSweep, FixEndedOnAFileSystemWithoutLinks) {
  FixRun clean;
  runFaultyFix(clean, "linkless");
  ASSERT_EQ(clean.result.exitStatus, 0) << clean.result.out << clean.result.err;
  const std::string copy = clean.dir.read("edict.euc").value_or("<none>");
  std::uint64_t points = 0;
  std::uint64_t leftovers = 0;
  for (const int signal : {SIGTERM, SIGKILL}) {
    for (const std::string kind : {"open", "write", "sync", "name"}) {
      for (std::uint64_t call = 1; call <= clean.trace.calls.at(kind); ++call) {
        const std::string plan = "linkless," + kind + ":" + std::to_string(call) +
                                 (signal == SIGKILL ? ":SIGKILL" : ":SIGTERM");
        SCOPED_TRACE(plan);
        FixRun run;
        runFaultyFix(run, plan);
        ++points;
        EXPECT_EQ(run.result.signal, signal);
        // What a signal it catches leaves is whole; only SIGKILL can leave a name empty.
        const std::optional<std::string> empty =
            signal == SIGKILL ? std::optional<std::string>("") : std::nullopt;
        bool hidden = false;
        for (const std::string& name : run.dir.names()) {
          if (name.starts_with(".dictsift-")) {
            EXPECT_EQ(signal, SIGKILL) << name << " left by SIGTERM";
            hidden = true;
            continue;
          }
          EXPECT_TRUE(name == "edict" || name == "config.dat" || name == "edict.euc" ||
                      name == "config-old.dat")
              << name;
          const std::optional<std::string> bytes = run.dir.read(name);
          if (name == "edict.euc") {
            EXPECT_TRUE(bytes == copy || bytes == empty) << "a copy cut short";
          }
          if (name == "config-old.dat") {
            EXPECT_TRUE(bytes == kSettings || bytes == empty) << "config-old.dat cut short";
          }
        }
        const std::optional<std::string> settings = run.dir.read("config.dat");
        EXPECT_TRUE(settings == kSettings || settings == kFixedSettings) << settings.value_or("");
        if (settings == kFixedSettings) {
          EXPECT_EQ(run.dir.read("edict.euc"), copy);
        }
        const support::ToolRun again = support::runCheck(run.dir.path(), {"--fix"});
        EXPECT_EQ(again.exitStatus, 0) << again.out;
        if (hidden) {
          ++leftovers;
          EXPECT_NE(again.out.find("Removed what a dictsift-check --fix that was ended unawares"),
                    std::string::npos)
              << again.out;
        }
        EXPECT_EQ(run.dir.read("config.dat"), kFixedSettings);
        EXPECT_EQ(run.dir.read("edict.euc"), copy);
        for (const std::string& name : run.dir.names()) {
          EXPECT_TRUE(name == "edict" || name == "config.dat" || name == "edict.euc" ||
                      name == "config-old.dat" || name == "config-old-2.dat")
              << name << " left after the next --fix:\n"
              << again.out;
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  EXPECT_GT(leftovers, 0U) << "no kill left a temporary: the reservation way was not taken";
  std::printf("--fix ended without links: %llu points, %llu leaving temporaries, each mended\n",
              static_cast<unsigned long long>(points), static_cast<unsigned long long>(leftovers));
}

// config.dat saved by the user while --fix rewrites it, written in place or renamed over, once
// the old one is kept: the save stands, nothing is replaced, config-old.dat goes again, and --fix
// says why with status 1.
TEST(FaultSweep, FixKeepsConfigDatSavedMeanwhile) {
  for (const std::string saved : {"edit", "swap"}) {
    SCOPED_TRACE(saved);
    FixRun run;
    runFaultyFix(run, "name:config-old.dat:" + saved);
    EXPECT_EQ(run.result.exitStatus, 1) << run.result.out;
    EXPECT_NE(run.result.out.find("config.dat was not rewritten: it changed after the check read"),
              std::string::npos)
        << run.result.out;
    EXPECT_EQ(run.dir.read("config.dat"), saved == "edit"
                                              ? std::string(kSettings) + "\n# saved meanwhile\n"
                                              : "saved meanwhile\n");
    EXPECT_EQ(run.dir.names(), (std::set<std::string>{"config.dat", "edict", "edict.euc"}));
  }
}

// config.dat written back by the user, as it was, right after --fix rewrote it: the next round
// would write it again as before, and --fix stops there rather than go round for ever.
TEST(FaultSweep, FixNeverWritesConfigDatAsItWasAgain) {
  FixRun run;
  runFaultyFix(run, "name:config.dat:restore");
  EXPECT_EQ(run.result.exitStatus, 3) << run.result.out;
  std::string said = run.result.out;
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_NE(said.find("dictsift-check --fix stopped there: the next mend would write config.dat "
                      "as it has been already during this --fix"),
            std::string::npos)
      << run.result.out;
  EXPECT_EQ(said.find("Wrote config.dat"), said.rfind("Wrote config.dat")) << run.result.out;
  EXPECT_EQ(run.dir.read("config.dat"), std::string(kSettings));
}

// A file system that makes no link (as FAT, or another drive on Windows): the dictionary behind a
// path with a space is copied to the name without one instead, as safely as a conversion.
TEST(FaultSweep, FixCopiesWhereNoLinkCanBeMade) {
  support::TempDir folder;
  support::TempDir traced;
  const std::string dictionary =
      "\xBF\xA9\xA4\xD9\xA4\xEB \xA1\xDA\xA4\xBF\xA4\xD9\xA4\xEB\xA1\xDB /(v1) to eat/\n"
      "\xBF\xE5 \xA1\xDA\xA4\xDF\xA4\xBA\xA1\xDB /(n) water/\n";
  folder.write("my dict.euc", dictionary);
  folder.write("config.dat", "my dict.euc verbs.euc 0 1");
  const support::ToolRun fix = support::runProgram(
      DICTSIFT_CHECK_FAULTY_EXE, {"--fix"}, folder.path(), {},
      {"DICTSIFT_FAULT=name:1:EPERM", "DICTSIFT_FAULT_TRACE=" + (traced / kTraceName).string(),
       withoutLeakChecks()});
  EXPECT_EQ(fix.exitStatus, 0) << fix.out;
  EXPECT_NE(fix.out.find("Copied my dict.euc to my-dict.euc: the file system makes no link"),
            std::string::npos)
      << fix.out;
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "my-dict.euc"));
  EXPECT_EQ(folder.read("my-dict.euc"), dictionary);
  EXPECT_EQ(folder.read("config.dat"), "my-dict.euc verbs.euc 0 1");
}

}  // namespace
}  // namespace dictsift
