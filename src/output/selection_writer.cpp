#include "output/selection_writer.h"

namespace dictsift {

bool writeSelection(FileHandle output, const Selection& selection) {
  for (const auto& [key, entry] : selection) {
    if (!writeLine(output.get(), entry.sourceLine)) return false;
  }
  return closeFile(output);
}

}  // namespace dictsift
