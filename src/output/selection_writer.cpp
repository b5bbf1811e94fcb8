#include "output/selection_writer.h"

#include "output/line_writer.h"

namespace dictsift {

bool writeSelection(File output, const Selection& selection) {
  for (std::size_t i = 0; i < selection.refs.size(); ++i) {
    if (!writeLine(output, selectedAt(selection, i).entry.sourceLine)) return false;
  }
  return closeFile(output);
}

}  // namespace dictsift
