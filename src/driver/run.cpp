#include "driver/run.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "driver/dictionary_reader.h"
#include "driver/file_handle.h"
#include "driver/run_config.h"
#include "index/entry_arena.h"
#include "index/entry_index.h"
#include "index/selection_rules.h"
#include "output/run_report.h"
#include "output/selection_writer.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"

namespace dictsift {
namespace {

// Everything the run holds from its start to its end, on every exit path. Both indexes live in
// the arena with all their elements, and are released with it at the end of the run.
struct RunState {
  EntryArena arena;
  RunConfig config;
  EntryIndex& index = makeInArena<EntryIndex>(arena);
  Selection& selection = makeInArena<Selection>(arena);
  std::int32_t linesIn = 0;
};

// Indexes every line that is not blank, comment lines included; false on a read error.
bool indexDictionary(std::FILE* dictionary, RunState& run) {
  DictionaryReader reader = makeDictionaryReader(dictionary);
  std::string_view line;
  for (;;) {
    switch (readDictionaryLine(reader, line)) {
      case ReadStatus::EndOfFile:
        return true;
      case ReadStatus::ReadError:
        return false;
      case ReadStatus::Line:
        break;
    }
    if (isBlankLine(line)) continue;
    // Cannot pass 2^31: each entry takes well over 100 bytes, so memory runs out long before.
    ++run.linesIn;
    KeyedEntry parsed = parseEntryLine(line, run.config.keyField, run.index.get_allocator());
    insertEntry(run.index, std::move(parsed.key), std::move(parsed.entry));
  }
}

ExitStatus runStages(RunState& run) {
  std::optional<RunConfig> config = readRunConfig();
  if (!config) return ExitStatus::FileError;
  run.config = std::move(*config);

  FileHandle dictionary = openForReading(run.config.inputPath);
  if (!dictionary) return ExitStatus::FileError;
  // A file that opens but cannot be read counts as one that cannot be opened: reading it as
  // empty would report success on no data.
  if (!indexDictionary(dictionary.get(), run)) return ExitStatus::FileError;
  dictionary.reset();

  // Created or emptied before the selection is made, whether or not anything is selected.
  FileHandle output = openForWriting(run.config.outputPath);
  if (!output) return ExitStatus::FileError;
  selectEntries(run.index, run.config.selectMode, run.config.glossPattern, run.selection);
  // A failed write would leave a cut output file: the run fails, and the report is not touched.
  if (!writeSelection(std::move(output), run.selection)) return ExitStatus::FileError;

  const auto linesOut = static_cast<std::uint32_t>(run.selection.size());
  if (!writeRunReport(kReportFileName, run.linesIn, linesOut)) return ExitStatus::FileError;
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
