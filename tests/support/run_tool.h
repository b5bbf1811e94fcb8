#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dictsift::testing {

struct ToolRun {
  int exitStatus = -1;  // -1 when the tool did not exit normally (killed by a signal)
  std::string out;      // what it printed on stdout
  std::string err;      // what it printed on stderr
};

struct ToolLimits {
  std::optional<unsigned long> addressSpaceBytes;  // RLIMIT_AS for the child
};

// Runs the built dictsift executable with its working directory set to dir and no arguments.
ToolRun runTool(const std::filesystem::path& dir, const ToolLimits& limits = {});

}  // namespace dictsift::testing
