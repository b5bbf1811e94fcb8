#include "driver/run.h"

#include <new>
#include <optional>
#include <stdexcept>

#include "driver/run_config.h"
#include "driver/run_stages.h"
#include "index/entry_index.h"
#include "index/selection_rules.h"
#include "io/file.h"
#include "output/run_report.h"
#include "output/selection_writer.h"

namespace dictsift {
namespace {

// Everything the run holds from its start to its end, on every exit path. The dictionary's bytes
// are held once, by its reader; the index and the selection refer to them.
struct RunState {
  RunConfig config;
  IndexedDictionary dictionary;
  Selection selection;
};

std::optional<RunConfig> readSettings() {
  const File file = openSettingsFile();
  if (!file) return std::nullopt;
  return readRunConfig(file);
}

ExitStatus runStages(RunState& run) {
  std::optional<RunConfig> config = readSettings();
  if (!config) return ExitStatus::FileError;
  run.config = std::move(*config);

  File dictionary = openForReading(run.config.inputPath);
  if (!dictionary) return ExitStatus::FileError;
  // A file that opens but cannot be read counts as one that cannot be opened: reading it as
  // empty would report success on no data.
  if (!indexDictionary(dictionary, run.config.keyField, run.dictionary)) {
    return ExitStatus::FileError;
  }
  closeFile(dictionary);

  // Created or emptied before the selection is made, whether or not anything is selected.
  File output = openForWriting(run.config.outputPath);
  if (!output) return ExitStatus::FileError;
  selectEntries(run.dictionary.index, run.config.selectMode, run.config.glossPattern,
                run.selection);
  // A failed write would leave a cut output file: the run fails, and the report is not touched.
  if (!writeSelection(std::move(output), run.selection)) return ExitStatus::FileError;

  if (!writeRunReport(kReportFileName, run.dictionary.linesIn, run.selection.refs.size())) {
    return ExitStatus::FileError;
  }
  return ExitStatus::Completed;
}

}  // namespace

ExitStatus runDictsift() {
  try {
    RunState run;
    return runStages(run);
  } catch (const std::bad_alloc&) {
    return ExitStatus::OutOfMemory;
  } catch (const std::length_error&) {  // a size past what any allocation can hold
    return ExitStatus::OutOfMemory;
  }
}

}  // namespace dictsift
