#include "driver/run_plan.h"

#include <utility>

#include "driver/dictionary_reader.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

// The run ends at this file with status 1.
void stopAt(RunPlan& plan, FileRole role, FileStep step, IoError error) {
  fileIn(plan, role) = {step, error};
  plan.status = ExitStatus::FileError;
  plan.stoppedAt = role;
}

// Reads every line of the open dictionary; counts each one that is not blank, comment lines
// included, parses it, and keeps it when the rule selects it. 0, or why the file
// could not be read: a file that cannot be read is never taken for an empty one.
IoError selectEntries(Source& dictionary, const RunConfig& config, KeptEntries& kept, RunPlan& plan,
                      const LineVisitor& visit) {
  DictionaryReader reader = makeDictionaryReader(dictionary);
  ByteString built;
  std::string_view line;
  for (;;) {
    switch (readDictionaryLine(reader, line)) {
      case ReadStatus::EndOfFile:
        return 0;
      case ReadStatus::ReadError:
        return reader.error;
      case ReadStatus::Line:
        break;
    }
    LineSeen seen{.line = line, .number = ++plan.linesRead, .config = &config};
    if (!isBlankLine(line)) {
      seen.position = plan.linesIn++;
      // A line that the rule cannot keep is only counted, unless it is to be seen whole.
      if (!visit && !mayKeep(config.rule, config.glossPattern, line, built)) continue;
      const ParsedEntry parsed = parseEntryLine(line, config.key, built);
      seen.parsed = &parsed;
      seen.verdict = judgeEntry(config.rule, config.glossPattern, parsed.entry);
      if (seen.verdict.kept) keepEntry(kept, parsed.key, line, seen.position);
      if (visit) visit(seen);
    } else if (visit) {
      visit(seen);
    }
  }
}

void planStages(RunPlan& plan, const LineVisitor& visit, const Opener& open) {
  OpenedFile settings = open ? open(kConfigFileName) : openForReading(kConfigFileName);
  if (settings.special != SpecialFile::None) {
    fileIn(plan, FileRole::Settings) = {FileStep::LeftUnread, 0, settings.special};
    return;
  }
  if (!isOpen(settings)) {
    return stopAt(plan, FileRole::Settings, FileStep::CannotOpen, settings.error);
  }
  Source settingsSource = sourceOf(settings);
  plan.settings = readRunConfig(settingsSource);
  closeFile(settings.file);
  if (plan.settings.error != 0) {
    return stopAt(plan, FileRole::Settings, FileStep::CannotRead, plan.settings.error);
  }
  fileIn(plan, FileRole::Settings).step = FileStep::Read;

  plan.stage = RunStage::Dictionary;
  const RunConfig& config = plan.settings.config;
  OpenedFile dictionary = open ? open(config.inputPath) : openForReading(config.inputPath);
  if (dictionary.special != SpecialFile::None) {
    fileIn(plan, FileRole::Dictionary) = {FileStep::LeftUnread, 0, dictionary.special};
    return;
  }
  if (!isOpen(dictionary)) {
    return stopAt(plan, FileRole::Dictionary, FileStep::CannotOpen, dictionary.error);
  }
  Source source = sourceOf(dictionary);
  // Under the rule that keeps every line, a regular file's lines are held in one block.
  const bool keepsAll = config.rule == SelectionRule::SelectAll;
  KeptEntries kept = makeKeptEntries(keepsAll ? regularFileSize(source) : 0);
  const IoError error = selectEntries(source, config, kept, plan, visit);
  closeFile(dictionary.file);
  if (error != 0) return stopAt(plan, FileRole::Dictionary, FileStep::CannotRead, error);
  fileIn(plan, FileRole::Dictionary).step = FileStep::Read;

  plan.stage = RunStage::Ordering;
  plan.selection = orderSelection(std::move(kept));
  plan.reportLines = runReportLines(plan.linesIn, plan.selection.entries.size());
  plan.stage = RunStage::Writing;
}

}  // namespace

RunPlan planRun(const LineVisitor& visit, const Opener& open) {
  RunPlan plan;
  if (!runsWithinMemory([&] { planStages(plan, visit, open); })) {
    plan.status = ExitStatus::OutOfMemory;
  }
  return plan;
}

}  // namespace dictsift
