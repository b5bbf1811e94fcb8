#pragma once

#include "index/entry_index.h"
#include "io/file.h"

namespace dictsift {

// Writes the sourceLine of every entry of the selection, in its order, each followed by CR LF
// and handed to the system before the next, then closes the file. False when a write or the
// close failed; the file is closed in every case.
bool writeSelection(File output, const Selection& selection);

}  // namespace dictsift
