#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "driver/dictionary_reader.h"
#include "index/entry_index.h"
#include "io/file.h"

namespace dictsift {

// The stages of a run that read: dictsift runs them before it writes, and dictsift-check runs
// the very same ones to tell what dictsift would do, so that the two cannot disagree.

// Opens "config.dat" in the working directory for reading. Invalid when it cannot be opened,
// errno then telling why.
File openSettingsFile();

// A dictionary as read and indexed. The reader holds the dictionary's bytes and the index refers
// to them: the two stay together, in place, until the run ends.
struct IndexedDictionary {
  DictionaryReader reader;
  EntryIndex index;
  std::uint64_t linesIn = 0;  // the lines that are not blank, comment lines included
};

// Sees every line of the dictionary as it is read, blank lines included, before it is indexed.
using LineVisitor = std::function<void(std::string_view line)>;

// Reads every line of the open dictionary and indexes each one that is not blank, comment
// lines included, keyed by keyField, into an `indexed` that is still empty. False when the file
// cannot be read (a folder, an I/O error), errno then telling why; a file that cannot be read is
// never taken for an empty one.
bool indexDictionary(const File& dictionary, std::int32_t keyField, IndexedDictionary& indexed,
                     const LineVisitor& visit = {});

}  // namespace dictsift
