#pragma once

#include "support/check_cases.h"
#include "support/virtual_folder.h"

namespace dictsift::support {

// The folder of a case held in memory: the example dictionary, config.dat where the case has
// one, and the case's files.
VirtualFolder caseFolder(const CheckCase& c);

}  // namespace dictsift::support
