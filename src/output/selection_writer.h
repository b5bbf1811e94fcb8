#pragma once

#include "index/entry_index.h"
#include "io/file.h"

namespace dictsift {

// Writes the line of every entry of the selection, in its order, each followed by CR LF and
// handed to the system before the next, then closes the file; allocates nothing. 0, or why a
// write or the close failed: the file is closed in every case, and after a failed write a
// regular file holds the whole lines written before it, nothing of the line that failed.
IoError writeSelection(File output, const Selection& selection);

}  // namespace dictsift
