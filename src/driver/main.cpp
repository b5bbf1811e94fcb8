#include <algorithm>
#include <string_view>
#include <vector>

#include "driver/command_line.h"
#include "io/file.h"

// Every setting comes from config.dat in the working directory; the arguments are ignored, but
// for a lone --help, -h or --version. See dictsift(1).
int main(int argc, char** argv) {
  // A closed pipe as the output file, or a write past the file-size limit, becomes a failed
  // write, and so exit status 1 with whole lines only, rather than a death by signal.
  dictsift::failWritesInsteadOfSignals();
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  return dictsift::runDictsiftCommand(arguments, DICTSIFT_VERSION);
}
