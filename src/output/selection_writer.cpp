#include "output/selection_writer.h"

#include <utility>

#include "output/line_writer.h"

namespace dictsift {

bool writeSelection(File output, const Selection& selection) {
  LineWriter writer{std::move(output)};
  for (std::size_t i = 0; i < selection.refs.size(); ++i) {
    if (!writeLine(writer, selectedLineAt(selection, i))) return false;
  }
  return finishLines(writer);
}

}  // namespace dictsift
