#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "check/analysis/encoding.h"
#include "check/analysis/findings.h"
#include "check/analysis/judged_writes.h"
#include "check/analysis/layout.h"
#include "check/analysis/reach.h"
#include "check/folder/folder.h"
#include "check/text/file_kind.h"
#include "driver/run_plan.h"

namespace dictsift {

// config.dat as dictsift-check --fix would write it, where a mend changes it.
struct SettingsRewrite {
  bool wanted = false;  // a mend changes config.dat
  std::vector<SettingsEdit> edits{};
  SettingsRecode recode = SettingsRecode::None;
  ByteString text{};              // its new text, up to where the run stops reading it
  ByteString keptAs{};            // the free name that the old config.dat is kept at
  NoMend blocked = NoMend::None;  // why --fix does not rewrite it: the line is for the user
  bool done() const { return wanted && blocked == NoMend::None; }
};

// What a run of dictsift in the folder would do, found without writing anything: the run's own
// plan, its output and report as its own write sequence left them when each step was judged
// rather than taken, the check's tallies of the dictionary, the mistakes found, and what --fix
// would do about them.
struct Prediction {
  RunPlan plan;                        // its status is the run's, its files what became of them
  std::array<JudgedFile, 4> writes{};  // by FileRole: the output and report as the steps judged
  EncodingTally encoding;
  LayoutTally layout;
  RuleReach reach;                 // what the rule keeps against the dictionary's tags
  Utf8Judgement utf8;              // of the dictionary's lines, those in UTF-8
  bool mostlyUtf8 = false;         // half of the dictionary's lines or more are UTF-8 text
  FileKind kind = FileKind::Text;  // what the dictionary's first bytes make it
  ByteString original;  // the file that the run writes over and the dictionary was made from
  std::vector<Finding> findings;     // in the order of Mistake
  SettingsRewrite settings;          // config.dat as the findings' mends leave it
  std::vector<Action> fixPlan;       // what --fix writes, in order, config.dat last
  bool checkRanOutOfMemory = false;  // the check itself, once the plan was whole
  // What follows from all of that, decided once here for every answer:
  bool leftUnread = false;         // a pipe or device left unread, or a pipe to write: end unknown
  std::array<bool, 4> replaced{};  // by FileRole: written over, a file the run reads or its own
  int status = 0;                  // dictsift-check's exit status
};

// The status when the run would complete but the check names a mistake: 1 and 2 are the run's
// own failures, and 64 a wrong argument.
inline constexpr int kMistakeFound = 3;

// Plans the run in the folder as dictsift does, then takes the run's write sequence on a
// judgement of the output and report.euc (JudgedWrites): it creates, empties and changes no
// file, and leaves a named pipe or a device named as config.dat or the dictionary unread. Memory
// that runs out here gives status OutOfMemory, as it would in the run, which holds the same data.
// `alsoVisit` sees every line of the dictionary too. Every finding is then said (findingSaid).
Prediction predictRun(const Folder& folder, const LineVisitor& alsoVisit = {});

// Whether the dictionary was read and the kept lines ordered: the counts are known.
inline bool isCounted(const Prediction& prediction) {
  return prediction.plan.stage == RunStage::Writing;
}

// What the write steps found at the output or the report.
inline const JudgedFile& writeOf(const Prediction& prediction, FileRole role) {
  return prediction.writes[static_cast<std::size_t>(role)];
}

inline const RunConfig& configOf(const Prediction& prediction) {
  return prediction.plan.settings.config;
}

}  // namespace dictsift
