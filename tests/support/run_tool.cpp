#include "support/run_tool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "support/files.h"

namespace dictsift::support {

ToolRun runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& dir, const ToolLimits& limits,
                   const std::vector<std::string>& environment) {
  // Built before the fork: the child only calls what is safe between fork and exec.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> variables;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string_view inherited = *v;
    const auto replaced = [&](std::string_view given) {
      return given.substr(0, given.find('=') + 1) == inherited.substr(0, inherited.find('=') + 1);
    };
    if (std::none_of(environment.begin(), environment.end(), replaced)) variables.push_back(*v);
  }
  for (const std::string& v : environment) variables.push_back(const_cast<char*>(v.c_str()));
  variables.push_back(nullptr);
  // The child's console output goes to files beside the folder, so that the test can check
  // that nothing was printed without the files showing up inside it.
  const std::filesystem::path outPath = dir.string() + ".stdout";
  const std::filesystem::path errPath = dir.string() + ".stderr";
  // A pipe whose reading end is closed before the child starts: no one can ever read it.
  int pipeEnds[2] = {-1, -1};
  if (limits.stdoutToClosedPipe) {
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    close(pipeEnds[0]);
  }
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    const int out = limits.stdoutToClosedPipe
                        ? pipeEnds[1]
                        : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Nothing of the tests' own standard input reaches the child, which a tool told to write
    // there would write over.
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || dup2(in, 0) < 0) {
      _exit(126);
    }
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (const auto& [resource, bytes] :
         {std::pair{RLIMIT_AS, limits.addressSpaceBytes},
          {RLIMIT_FSIZE, limits.fileSizeBytes},
          {RLIMIT_CPU, std::optional<unsigned long>(limits.cpuSeconds)}}) {
      const rlimit limit{bytes.value_or(RLIM_INFINITY), bytes.value_or(RLIM_INFINITY)};
      if (bytes && setrlimit(resource, &limit) != 0) _exit(126);
    }
    execve(program.c_str(), argv.data(), variables.data());
    _exit(127);
  }
  if (limits.stdoutToClosedPipe) close(pipeEnds[1]);
  if (limits.signal != 0) {
    usleep(limits.signalAfterMicroseconds);
    kill(child, limits.signal);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  ToolRun run;
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.out = readFile(outPath).value_or("");
  run.err = readFile(errPath).value_or("");
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

ToolRun runTool(const std::filesystem::path& dir, const ToolLimits& limits,
                const std::vector<std::string>& arguments) {
  return runProgram(DICTSIFT_EXE, arguments, dir, limits);
}

std::string dictsiftPath() {
  return DICTSIFT_EXE;
}

std::string checkPath() {
  return DICTSIFT_CHECK_EXE;
}

ToolRun runCheck(const std::filesystem::path& dir, const std::vector<std::string>& arguments,
                 const ToolLimits& limits, const std::vector<std::string>& environment) {
  return runProgram(DICTSIFT_CHECK_EXE, arguments, dir, limits, environment);
}

}  // namespace dictsift::support
