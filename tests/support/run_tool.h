#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dictsift::support {

struct ToolRun {
  int exitStatus = -1;  // -1 when the tool did not exit normally (killed by a signal)
  int signal = 0;       // the signal that ended it, where one did
  std::string out;      // what it printed on stdout
  std::string err;      // what it printed on stderr
};

// False under AddressSanitizer, which reserves terabytes of address space for its shadow memory
// at start-up: a lowered address-space limit stops such a build before its run begins.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceLimitWorks = false;
#else
inline constexpr bool kAddressSpaceLimitWorks = true;
#endif
#else
inline constexpr bool kAddressSpaceLimitWorks = true;
#endif

// How the child is started, beyond its arguments and folder.
struct ToolLimits {
  std::optional<unsigned long> addressSpaceBytes = {};  // RLIMIT_AS for the child
  std::optional<unsigned long> fileSizeBytes = {};      // RLIMIT_FSIZE for the child
  // RLIMIT_CPU for the child: a tool that loops is ended by SIGXCPU, and the test fails on its
  // status, well before ctest's own time limit of the whole test
  unsigned long cpuSeconds = 60;
  bool stdoutToClosedPipe = false;  // its standard output is a pipe that no one reads
  int signal = 0;                   // a signal sent to the child once it has run this long:
  unsigned signalAfterMicroseconds = 0;
};

// Runs the executable at program with the arguments, its working directory set to dir, its
// standard output and error captured, and "NAME=value" entries of `environment` set (replacing
// what the tests inherited under those names).
ToolRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& dir, const ToolLimits& limits = {},
                   const std::vector<std::string>& environment = {});

// Runs the built dictsift executable with its working directory set to dir, by default with no
// arguments.
ToolRun runTool(const std::filesystem::path& dir, const ToolLimits& limits = {},
                const std::vector<std::string>& arguments = {});

// The built executables, for a shell command line.
std::string dictsiftPath();
std::string checkPath();

// Runs the built dictsift-check with its working directory set to dir, the arguments, and the
// "NAME=value" entries of `environment` set.
ToolRun runCheck(const std::filesystem::path& dir, const std::vector<std::string>& arguments = {},
                 const ToolLimits& limits = {}, const std::vector<std::string>& environment = {});

}  // namespace dictsift::support
