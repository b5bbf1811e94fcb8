#pragma once

#include "index/entry_index.h"
#include "io/file.h"
#include "output/line_writer.h"

namespace dictsift {

// Writes the line of every entry of the selection to the output, in its order, each followed by
// its line end; allocates nothing. 0, or why a write failed: the first failure stops it.
template <LineSink Output>
IoError writeSelection(Output& output, const Selection& selection) {
  for (const KeptEntry& entry : selection.entries) {
    if (const IoError error = output.writeLine(entry.line)) return error;
  }
  return 0;
}

}  // namespace dictsift
