/*
 * Opens the settings file, and turns an open dictionary into an index by passing each line from
 * the reader through the parser.
 */
#include "driver/run_stages.h"

#include "driver/run_config.h"
#include "parse/entry_line_parser.h"
#include "parse/euc_char.h"

namespace dictsift {

File openSettingsFile() {
  return openForReading(kConfigFileName);
}

bool indexDictionary(const File& dictionary, std::int32_t keyField, IndexedDictionary& indexed,
                     const LineVisitor& visit) {
  // Kept in `indexed`, not in a local, because the index still refers to the reader's bytes after
  // this returns.
  indexed.reader = makeDictionaryReader(dictionary);
  std::string_view line;
  for (;;) {
    switch (readDictionaryLine(indexed.reader, line)) {
      case ReadStatus::EndOfFile:
        indexed.reader.file = nullptr;  // the bytes stay; the file may now be closed
        return true;
      // Lines indexed before the failure stay in `indexed`, and linesIn still counts them.
      case ReadStatus::ReadError:
        return false;
      case ReadStatus::Line:
        break;
    }
    if (visit) visit(line);
    if (isBlankLine(line)) continue;
    ++indexed.linesIn;
    const ParsedEntry parsed = parseEntryLine(line, keyField);
    insertEntry(indexed.index, parsed.key, parsed.entry);
  }
}

}  // namespace dictsift
