#pragma once

#include "driver/file_handle.h"
#include "index/entry_index.h"

namespace dictsift {

// Writes the sourceLine of every entry of the selection, in its order, each followed by CR LF
// and handed to the operating system before the next, then closes the file. False when a write,
// flush or the close failed; the file is closed in every case.
bool writeSelection(FileHandle output, const Selection& selection);

}  // namespace dictsift
