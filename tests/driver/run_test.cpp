#include "driver/run.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace dictsift {
namespace {

// Write steps that record what the run asks of them and fail where they are told to.
struct RecordedSteps {
  std::vector<std::string> calls{};
  std::string failAt{};  // the call that fails, as it is recorded

  IoError answer(const std::string& call) {
    calls.push_back(call);
    return call == failAt ? EIO : 0;
  }
  IoError open(FileRole role, std::string_view path) {
    return answer(std::string(role == FileRole::Output ? "open output " : "open report ") +
                  std::string(path));
  }
  IoError writeLine(std::string_view line) { return answer("line " + std::string(line)); }
  IoError close() { return answer("close"); }
};

// A plan of two kept lines to write to out.euc.
RunPlan twoLinePlan() {
  RunPlan plan;
  plan.stage = RunStage::Writing;
  plan.settings.config.outputPath = "out.euc";
  KeptEntries kept = makeKeptEntries();
  keepEntry(kept, "b", "second", 1);
  keepEntry(kept, "a", "first", 0);
  plan.selection = orderSelection(std::move(kept));
  plan.linesIn = 2;
  plan.reportLines = runReportLines(2, 2);
  return plan;
}

// The output is opened, written and closed before the report is opened, and the first step that
// fails stops the run there with status 1, recording which file failed and why.
TEST(WriteRun, TakesTheStepsInOrderAndStopsAtTheFirstThatFails) {
  const std::vector<std::string> whole{"open output out.euc",
                                       "line first",
                                       "line second",
                                       "close",
                                       "open report report.euc",
                                       "line ",
                                       "line Lines In: 2",
                                       "line Lines Out: 2",
                                       "line ",
                                       "close"};
  struct Case {
    std::string failAt;
    std::size_t calls;  // how many of the whole sequence are taken
    FileStep output;
    FileStep report;
  };
  const std::vector<Case> cases{
      {"", whole.size(), FileStep::Written, FileStep::Written},
      {"open output out.euc", 1, FileStep::CannotOpen, FileStep::NotReached},
      {"line second", 3, FileStep::CannotWrite, FileStep::NotReached},
      {"open report report.euc", 5, FileStep::Written, FileStep::CannotOpen},
      {"line Lines In: 2", 7, FileStep::Written, FileStep::CannotWrite},
  };
  for (const Case& c : cases) {
    RunPlan plan = twoLinePlan();
    RecordedSteps steps{{}, c.failAt};
    const ExitStatus status = writeRun(plan, steps);
    const std::vector<std::string> taken(whole.begin(),
                                         whole.begin() + static_cast<std::ptrdiff_t>(c.calls));
    EXPECT_EQ(steps.calls, taken) << c.failAt;
    EXPECT_EQ(status, c.failAt.empty() ? ExitStatus::Completed : ExitStatus::FileError) << c.failAt;
    EXPECT_EQ(plan.status, status) << c.failAt;
    EXPECT_EQ(fileIn(plan, FileRole::Output).step, c.output) << c.failAt;
    EXPECT_EQ(fileIn(plan, FileRole::Report).step, c.report) << c.failAt;
    const bool failed = c.output != FileStep::Written || c.report != FileStep::Written;
    const FileRole role = c.output != FileStep::Written ? FileRole::Output : FileRole::Report;
    EXPECT_EQ(fileIn(plan, role).error, failed ? EIO : 0) << c.failAt;
  }
  // A close that fails is a write that fails.
  RunPlan plan = twoLinePlan();
  RecordedSteps steps{{}, "close"};
  EXPECT_EQ(writeRun(plan, steps), ExitStatus::FileError);
  EXPECT_EQ(fileIn(plan, FileRole::Output).step, FileStep::CannotWrite);
}

}  // namespace
}  // namespace dictsift
