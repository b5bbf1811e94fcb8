#include "driver/run.h"

#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "driver/dictionary_reader.h"
#include "driver/run_config.h"
#include "index/entry_index.h"
#include "index/selection_rules.h"
#include "io/file.h"
#include "output/run_report.h"
#include "output/selection_writer.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"
#include "parse/text_store.h"

namespace dictsift {
namespace {

// Everything the run holds from its start to its end, on every exit path. The dictionary's bytes
// are held once, by the reader; the index, the selection and the built fields refer to them.
struct RunState {
  RunConfig config;
  File dictionary;
  DictionaryReader reader;
  TextStore builtFields;
  EntryIndex index;
  Selection selection;
  std::uint64_t linesIn = 0;
};

// Indexes every line that is not blank, comment lines included; false on a read error.
bool indexDictionary(RunState& run) {
  run.reader = makeDictionaryReader(run.dictionary);
  std::string_view line;
  for (;;) {
    switch (readDictionaryLine(run.reader, line)) {
      case ReadStatus::EndOfFile:
        return true;
      case ReadStatus::ReadError:
        return false;
      case ReadStatus::Line:
        break;
    }
    if (isBlankLine(line)) continue;
    ++run.linesIn;
    const KeyedEntry parsed = parseEntryLine(line, run.config.keyField, run.builtFields);
    insertEntry(run.index, parsed.key, parsed.entry);
  }
}

std::optional<RunConfig> readSettings() {
  const File file = openForReading(kConfigFileName);
  if (!file) return std::nullopt;
  return readRunConfig(file);
}

ExitStatus runStages(RunState& run) {
  std::optional<RunConfig> config = readSettings();
  if (!config) return ExitStatus::FileError;
  run.config = std::move(*config);

  run.dictionary = openForReading(run.config.inputPath);
  if (!run.dictionary) return ExitStatus::FileError;
  // A file that opens but cannot be read counts as one that cannot be opened: reading it as
  // empty would report success on no data.
  if (!indexDictionary(run)) return ExitStatus::FileError;
  closeFile(run.dictionary);

  // Created or emptied before the selection is made, whether or not anything is selected.
  File output = openForWriting(run.config.outputPath);
  if (!output) return ExitStatus::FileError;
  selectEntries(run.index, run.config.selectMode, run.config.glossPattern, run.selection);
  // A failed write would leave a cut output file: the run fails, and the report is not touched.
  if (!writeSelection(std::move(output), run.selection)) return ExitStatus::FileError;

  if (!writeRunReport(kReportFileName, run.linesIn, run.selection.refs.size())) {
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
