#pragma once

namespace dictsift {

// How a run ended; the value is the process exit status.
enum class ExitStatus : int {
  Completed = 0,    // output file and report written
  FileError = 1,    // a file could not be opened, read, written or closed
  OutOfMemory = 2,  // an allocation failed; nothing is created or emptied after that
};

// The whole run in the working directory: reads "config.dat", then the dictionary, selects,
// and writes the output file and "report.euc". Prints nothing; the status is the only signal.
ExitStatus runDictsift();

}  // namespace dictsift
