#pragma once

#include "driver/run_plan.h"

namespace dictsift {

// Writes a plan that ended well: creates or empties the output file and writes the kept lines,
// then the report. Allocates nothing, so that a lack of memory can never leave a file emptied.
ExitStatus writeRun(const RunPlan& plan);

// The whole run in the working directory: plans it, then writes it. Prints nothing; the status
// is the only signal.
ExitStatus runDictsift();

}  // namespace dictsift
