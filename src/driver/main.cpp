#include "driver/run.h"
#include "io/file.h"

// Arguments are ignored: every setting comes from config.dat in the working directory.
int main() {
  // A closed pipe as the output file, or a write past the file-size limit, becomes a failed
  // write, and so exit status 1 with whole lines only, rather than a death by signal.
  dictsift::failWritesInsteadOfSignals();
  return static_cast<int>(dictsift::runDictsift());
}
