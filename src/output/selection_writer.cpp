/*
 * Takes over an output file and writes a selection's lines to it, stopping at the first failure.
 */
#include "output/selection_writer.h"

#include <utility>

#include "output/line_writer.h"

namespace dictsift {

IoError writeSelection(File output, const Selection& selection) {
  LineWriter writer{std::move(output)};
  for (const KeptEntry& entry : selection.entries) {
    if (const IoError error = writeLine(writer, entry.line)) return error;
  }
  // A failed close is returned too, even when every line was written.
  return finishLines(writer);
}

}  // namespace dictsift
