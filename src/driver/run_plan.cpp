#include "driver/run_plan.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "driver/dictionary_reader.h"
#include "index/selection_rules.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

FileInPlan& fileIn(RunPlan& plan, FileRole role) {
  return plan.files[static_cast<std::size_t>(role)];
}

// The run ends at this file with status 1.
void stopAt(RunPlan& plan, FileRole role, FileStep step, IoError error) {
  fileIn(plan, role) = {step, error};
  plan.status = ExitStatus::FileError;
}

// Reads every line of the open dictionary; counts each one that is not blank, comment lines
// included, parses it, and keeps it in the index when the rule selects it. 0, or why the file
// could not be read: a file that cannot be read is never taken for an empty one.
IoError selectEntries(const File& dictionary, const RunConfig& config, EntryIndex& index,
                      RunPlan& plan, const LineVisitor& visit) {
  const SelectionRule rule = ruleForMode(config.selectMode);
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
    LineSeen seen{line, ++plan.linesRead};
    if (!isBlankLine(line)) {
      seen.position = plan.linesIn++;
      const ParsedEntry parsed = parseEntryLine(line, config.keyField, built);
      seen.parsed = &parsed;
      seen.kept = passesRule(rule, config.glossPattern, parsed.entry);
      if (seen.kept) insertEntry(index, parsed.key, line, seen.position);
      if (visit) visit(seen);
    } else if (visit) {
      visit(seen);
    }
  }
}

void planStages(RunPlan& plan, const LineVisitor& visit) {
  OpenedFile settings = openForReading(kConfigFileName);
  if (!settings.file) return stopAt(plan, FileRole::Settings, FileStep::CannotOpen, settings.error);
  fileIn(plan, FileRole::Settings).step = FileStep::Read;
  plan.settings = readRunConfig(settings.file);
  closeFile(settings.file);
  if (plan.settings.error != 0) {
    return stopAt(plan, FileRole::Settings, FileStep::CannotRead, plan.settings.error);
  }

  const RunConfig& config = plan.settings.config;
  OpenedFile dictionary = openForReading(config.inputPath);
  if (!dictionary.file) {
    return stopAt(plan, FileRole::Dictionary, FileStep::CannotOpen, dictionary.error);
  }
  fileIn(plan, FileRole::Dictionary).step = FileStep::Read;
  // Under the rule that keeps every line, a regular file's lines are held in one block.
  const bool keepsAll = ruleForMode(config.selectMode) == SelectionRule::SelectAll;
  EntryIndex index = makeEntryIndex(keepsAll ? regularFileSize(dictionary.file) : 0);
  const IoError error = selectEntries(dictionary.file, config, index, plan, visit);
  closeFile(dictionary.file);
  if (error != 0) return stopAt(plan, FileRole::Dictionary, FileStep::CannotRead, error);

  plan.selection = orderSelection(std::move(index));
  plan.reportLines = runReportLines(plan.linesIn, plan.selection.entries.size());
  fileIn(plan, FileRole::Output).step = FileStep::ToWrite;
  fileIn(plan, FileRole::Report).step = FileStep::ToWrite;
}

}  // namespace

RunPlan planRun(const LineVisitor& visit) {
  RunPlan plan;
  try {
    planStages(plan, visit);
  } catch (const std::bad_alloc&) {
    plan.status = ExitStatus::OutOfMemory;
  } catch (const std::length_error&) {  // a size past what any allocation can hold
    plan.status = ExitStatus::OutOfMemory;
  }
  return plan;
}

}  // namespace dictsift
