#include "output/selection_writer.h"

#include <utility>

#include "output/line_writer.h"

namespace dictsift {

bool writeSelection(File output, const Selection& selection) {
  LineWriter writer{std::move(output)};
  for (std::size_t i = 0; i < selection.refs.size(); ++i) {
    // In an order other than the input's, each line is a fetch from memory: ask for it early.
    prefetchAhead(selection, i);
    if (!writeLine(writer, selectedLineAt(selection, i))) return false;
  }
  return finishLines(writer);
}

}  // namespace dictsift
