// Fault injection for dictsift_faulty and dictsift-check_faulty, builds of the tools that only
// the tests run. It sits
// between the tool and the system at two seams that work alike in the plain build and under
// AddressSanitizer:
//  - the system calls through which the tool opens, reads, writes, syncs and names files, wrapped
//    at link time (-Wl,--wrap=open,--wrap=read,--wrap=write,--wrap=writev, and for the check
//    openat, fsync, renameat, renameat2, linkat and symlinkat as well): each __wrap_ function below
//    counts the call, then fails it, shortens it or hands it on to the real one (__real_); under
//    ASan the real one is ASan's interceptor, which then calls the C library;
//  - the global operator new and delete, replaced in every form (throwing, nothrow, aligned,
//    sized), which count allocations and fail the chosen one.
// Nothing here allocates, so that the counts are the tool's alone.
//
// Two environment variables, read by this file only, steer a run:
//  DICTSIFT_FAULT  a plan: entries "kind:which:action" separated by commas, where kind is open,
//                  read, write, sync (fsync) or name (a rename or a link), which is a call number
//                  counted from 1, * (every call that no numbered entry names), or for name the
//                  name given (each call that gives a file that name), and action is one of
//                    EIO, EEXIST, EPERM, EDQUOT, ENOSPC, EFBIG, EACCES, ENOMEM  the call
//                             fails with that error;
//                    EINTR    the call fails as interrupted;
//                    short    a read or write moves half the bytes asked for, at least 1;
//                    trickle  a read or write moves 1 byte;
//                    SIGTERM  the call is made, then the process is sent SIGTERM, as if it came
//                             in right after the call;
//                    SIGKILL  likewise SIGKILL, which no process can catch: as a power loss;
//                    edit     the call is made, then config.dat in the working folder is written
//                             to in place, a line added, as an editor that saves in place does;
//                    swap     the call is made, then a new file is put in place of config.dat,
//                             as an editor that saves by renaming does;
//                    restore  the call is made, then config.dat is written back, in place, as it
//                             was when the run began, as a user undoing a change would;
//                  "alloc:N", which makes the Nth allocation fail (std::bad_alloc, or a null
//                  pointer from the nothrow forms); and "linkless", a file system that makes no
//                  link and no file without a name (exFAT through FUSE): an open with O_TMPFILE
//                  fails with EOPNOTSUPP, renameat2 with EINVAL, linkat and symlinkat with EPERM,
//                  none of them counted. A call that fails moves no byte. "N+" for
//                  which names call N and every later one, as memory that runs out and stays out.
//  DICTSIFT_FAULT_TRACE  a file that receives one line per event, in order:
//                    open <r|w> <allocations so far> <path>      (an open that succeeded)
//                    read <n> <result> <path>
//                    write <n> <result> <path>
//                    fault <open|read|write> <n> <action> <path>  (before the call it changes)
//                    fault alloc <n>
//                    end <opens> <reads> <writes> <allocations> <unfreed> <unclosed> <syncs>
//                        <names>
//                  The end line comes at a normal exit: the counts of calls, then how many
//                  allocations were never freed and how many files the tool opened are still
//                  open. A result is the count of bytes moved, or -1 for a failed call.
#include <fcntl.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

// NOLINTBEGIN(bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp): the linker's names
extern "C" {
int __real_open(const char* path, int flags, ...);
int __real_openat(int folder, const char* path, int flags, ...);
int __real_fsync(int fd);
int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);
int __real_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned flags);
int __real_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int __real_symlinkat(const char* target, int folder, const char* link);
int __wrap_openat(int folder, const char* path, int flags, ...);
int __wrap_fsync(int fd);
int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to);
int __wrap_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned flags);
int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
int __wrap_symlinkat(const char* target, int folder, const char* link);
ssize_t __real_read(int fd, void* buffer, std::size_t size);
ssize_t __real_write(int fd, const void* buffer, std::size_t size);
ssize_t __real_writev(int fd, const iovec* parts, int count);
int __wrap_open(const char* path, int flags, ...);
ssize_t __wrap_read(int fd, void* buffer, std::size_t size);
ssize_t __wrap_write(int fd, const void* buffer, std::size_t size);
ssize_t __wrap_writev(int fd, const iovec* parts, int count);
}
// NOLINTEND(bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp)

namespace {

// Sync is fsync; Name every call that gives a file a name (renameat, renameat2, linkat,
// symlinkat), which dictsift-check's --fix makes and dictsift never does.
enum class Kind { Open, Read, Write, Alloc, Sync, Name };
constexpr std::array<std::string_view, 6> kKindNames{"open",  "read", "write",
                                                     "alloc", "sync", "name"};

std::string_view nameOf(Kind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

// What a fault does to a call: fails it with `error`, or has it move fewer bytes; or, once the
// call is made, sends a signal or changes config.dat as a user's editor would.
enum class Shorten { No, Half, OneByte };
enum class Meanwhile { Nothing, EditSettings, SwapSettings, RestoreSettings };
struct Action {
  std::string_view name;
  int error = 0;
  Shorten shorten = Shorten::No;
  int signal = 0;  // sent to the process once the call is made
  Meanwhile meanwhile = Meanwhile::Nothing;
};

constexpr std::array<Action, 16> kActions{
    {{"EIO", EIO},
     {"restore", 0, Shorten::No, 0, Meanwhile::RestoreSettings},
     {"edit", 0, Shorten::No, 0, Meanwhile::EditSettings},
     {"swap", 0, Shorten::No, 0, Meanwhile::SwapSettings},
     {"EEXIST", EEXIST},
     {"EPERM", EPERM},
     {"EDQUOT", EDQUOT},
     {"ENOSPC", ENOSPC},
     {"EFBIG", EFBIG},
     {"EACCES", EACCES},
     {"ENOMEM", ENOMEM},
     {"EINTR", EINTR},
     {"short", 0, Shorten::Half},
     {"trickle", 0, Shorten::OneByte},
     {"SIGTERM", 0, Shorten::No, SIGTERM},
     {"SIGKILL", 0, Shorten::No, SIGKILL}}};
constexpr Action kNoFault{};
constexpr Action kFailAllocation{"fail", ENOMEM};

constexpr std::size_t kTargetSize = 64;

struct Fault {
  Kind kind = Kind::Read;
  std::uint64_t call = 0;                  // 0 for every call
  bool onward = false;                     // and every call after it
  std::array<char, kTargetSize> target{};  // or each call that gives a file this name
  const Action* action = &kNoFault;
};

constexpr std::size_t kMaxFaults = 8;
constexpr int kMaxNamedFd = 64;
constexpr std::size_t kNameSize = 256;

// The run's plan, counts, open files and queued trace. Global state is the point of this file:
// the tool holds none, and the seams have nowhere else to keep it.
struct Injector {
  bool ready = false;
  std::array<Fault, kMaxFaults> faults{};
  std::size_t faultCount = 0;
  std::array<std::uint64_t, 6> calls{};                          // by Kind
  std::uint64_t unfreed = 0;                                     // allocations not yet freed
  std::array<std::array<char, kNameSize>, kMaxNamedFd> names{};  // "" for a descriptor not opened
  int trace = -1;
  std::array<char, std::size_t{1} << 16> queued{};  // trace lines not yet in the file
  std::size_t queuedSize = 0;
  bool linkless = false;              // the file system makes no link and no file without a name
  std::array<char, 4096> settings{};  // config.dat as the run began, for `restore`
  std::size_t settingsSize = 0;
};

Injector& injector() {
  static Injector state;  // constant-initialized: no guard, no allocation
  return state;
}

// A line of the trace, built in place.
class TraceLine {
 public:
  TraceLine& operator<<(std::string_view text) {
    const std::size_t n = std::min(text.size(), buffer_.size() - size_);
    std::memcpy(buffer_.data() + size_, text.data(), n);
    size_ += n;
    return *this;
  }
  TraceLine& operator<<(std::int64_t value) {
    std::array<char, 24> digits{};
    std::size_t n = 0;
    const bool negative = value < 0;
    auto magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits[n++] = '-';
    std::reverse(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(n));
    return *this << std::string_view(digits.data(), n);
  }
  TraceLine& operator<<(std::uint64_t value) { return *this << static_cast<std::int64_t>(value); }

  std::string_view text() const { return {buffer_.data(), size_}; }

 private:
  std::array<char, 512> buffer_{};
  std::size_t size_ = 0;
};

// Appends the queued trace lines to the trace file, keeping errno as the tool left it.
void flushTrace(Injector& state) {
  const int saved = errno;
  std::size_t done = 0;
  while (state.trace >= 0 && done < state.queuedSize) {
    const ssize_t n =
        __real_write(state.trace, state.queued.data() + done, state.queuedSize - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  state.queuedSize = 0;
  errno = saved;
}

// Adds a line to the trace. Lines are queued, to spare a system call for each call traced;
// `now` writes them out at once, as for a fault, which must reach the file even when the run
// then dies.
void record(Injector& state, const TraceLine& line, bool now) {
  const std::string_view text = line.text();
  if (state.trace < 0) return;
  if (state.queued.size() - state.queuedSize <= text.size()) flushTrace(state);
  std::memcpy(state.queued.data() + state.queuedSize, text.data(), text.size());
  state.queuedSize += text.size();
  state.queued[state.queuedSize++] = '\n';
  if (now) flushTrace(state);
}

bool parseCall(std::string_view text, Fault& fault) {
  std::uint64_t& call = fault.call;
  if (text == "*") {
    call = 0;
    return true;
  }
  const bool named = !text.empty() && (text.front() < '0' || text.front() > '9');
  if (named && fault.kind == Kind::Name && text.size() < kTargetSize) {
    std::memcpy(fault.target.data(), text.data(), text.size());
    call = UINT64_MAX;  // no call by number
    return true;
  }
  fault.onward = !text.empty() && text.back() == '+';
  if (fault.onward) text.remove_suffix(1);
  if (text.empty() || text.size() > 18) return false;
  call = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    call = call * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return call > 0;
}

// One entry of the plan: "read:3:EIO", "write:*:trickle", "alloc:12", "alloc:12+".
bool parseFault(std::string_view text, Fault& fault) {
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return false;
  const auto kind = std::find(kKindNames.begin(), kKindNames.end(), text.substr(0, first));
  if (kind == kKindNames.end()) return false;
  fault.kind = static_cast<Kind>(kind - kKindNames.begin());
  const std::string_view rest = text.substr(first + 1);
  if (fault.kind == Kind::Alloc) {
    fault.action = &kFailAllocation;
    return parseCall(rest, fault) && fault.call > 0;
  }
  const std::size_t second = rest.find(':');
  if (second == std::string_view::npos || !parseCall(rest.substr(0, second), fault)) {
    return false;
  }
  const std::string_view name = rest.substr(second + 1);
  const auto action = std::find_if(kActions.begin(), kActions.end(),
                                   [&](const Action& a) { return a.name == name; });
  if (action == kActions.end()) return false;
  fault.action = &*action;
  return true;
}

// A plan that does not parse stops the run at once: a typing error in a test must not pass as a
// run without faults.
void readPlan(Injector& state, std::string_view plan) {
  while (!plan.empty()) {
    const std::size_t comma = plan.find(',');
    if (plan.substr(0, comma) == "linkless") {
      state.linkless = true;
      plan.remove_prefix(comma == std::string_view::npos ? plan.size() : comma + 1);
      continue;
    }
    if (state.faultCount == kMaxFaults ||
        !parseFault(plan.substr(0, comma), state.faults[state.faultCount])) {
      constexpr std::string_view kMessage = "dictsift_faulty: bad DICTSIFT_FAULT\n";
      (void)!__real_write(2, kMessage.data(), kMessage.size());
      std::_Exit(125);
    }
    ++state.faultCount;
    plan.remove_prefix(comma == std::string_view::npos ? plan.size() : comma + 1);
  }
}

// Descriptors that the tool opened and that are still open.
std::uint64_t unclosedFiles(const Injector& state) {
  std::uint64_t count = 0;
  for (int fd = 0; fd < kMaxNamedFd; ++fd) {
    if (state.names[static_cast<std::size_t>(fd)][0] != '\0' && ::fcntl(fd, F_GETFD) != -1) {
      ++count;
    }
  }
  return count;
}

// Runs at exit, once the tool has released everything it holds.
void writeEnd() {
  Injector& state = injector();
  TraceLine line;
  line << "end";
  for (std::size_t kind = 0; kind < 4; ++kind) line << " " << state.calls[kind];
  line << " " << state.unfreed << " " << unclosedFiles(state);
  line << " " << state.calls[4] << " " << state.calls[5];
  record(state, line, true);
}

Injector& start() {
  Injector& state = injector();
  if (state.ready) return state;
  state.ready = true;
  if (const char* plan = std::getenv("DICTSIFT_FAULT")) readPlan(state, plan);
  const int settings = __real_open("config.dat", O_RDONLY | O_CLOEXEC, 0);
  if (settings >= 0) {
    const ssize_t n = __real_read(settings, state.settings.data(), state.settings.size());
    state.settingsSize = n > 0 ? static_cast<std::size_t>(n) : 0;
    ::close(settings);
  }
  if (const char* path = std::getenv("DICTSIFT_FAULT_TRACE")) {
    state.trace = __real_open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::atexit(writeEnd);
  }
  return state;
}

// Counts a call of this kind and returns what the plan does to it, a numbered entry before a *
// entry; a fault is traced before the call.
const Action& nextCall(Injector& state, Kind kind, std::string_view target) {
  const std::uint64_t call = ++state.calls[static_cast<std::size_t>(kind)];
  const Action* action = &kNoFault;
  for (std::size_t i = 0; i < state.faultCount; ++i) {
    const Fault& fault = state.faults[i];
    if (fault.kind != kind) continue;
    if (fault.target[0] != '\0') {
      if (target == std::string_view(fault.target.data())) {
        action = fault.action;
        break;
      }
      continue;
    }
    if (fault.call == call || (fault.onward && fault.call < call)) {
      action = fault.action;
      break;
    }
    if (fault.call == 0) action = fault.action;
  }
  if (action != &kNoFault) {
    TraceLine line;
    line << "fault " << nameOf(kind) << " " << call;
    if (kind != Kind::Alloc) line << " " << action->name << " " << target;
    record(state, line, true);
  }
  return *action;
}

std::string_view nameOf(const Injector& state, int fd) {
  if (fd < 0 || fd >= kMaxNamedFd) return "?";
  return state.names[static_cast<std::size_t>(fd)].data();
}

void traceCall(Injector& state, Kind kind, ssize_t result, int fd) {
  TraceLine line;
  line << nameOf(kind) << " " << state.calls[static_cast<std::size_t>(kind)] << " "
       << static_cast<std::int64_t>(result) << " " << nameOf(state, fd);
  record(state, line, false);
}

// How many of `size` bytes a call under the action moves: fewer for a shortened call, but at
// least 1.
std::size_t sizeUnder(const Action& action, std::size_t size) {
  if (size <= 1 || action.shorten == Shorten::No) return size;
  return action.shorten == Shorten::Half ? size / 2 : 1;
}

// Hands on the first `limit` bytes of the parts, in at most kMaxParts parts.
ssize_t writeFirstBytes(int fd, const iovec* parts, int count, std::size_t limit) {
  constexpr int kMaxParts = 16;
  std::array<iovec, kMaxParts> kept{};
  int n = 0;
  for (int i = 0; i < count && n < kMaxParts && limit > 0; ++i) {
    const std::size_t take = std::min(limit, parts[i].iov_len);
    if (take == 0) continue;
    kept[static_cast<std::size_t>(n++)] = {parts[i].iov_base, take};
    limit -= take;
  }
  return __real_writev(fd, kept.data(), n);
}

// config.dat changed as a user's editor saves it: a line added in place, or a new file renamed
// over it.
void changeSettings(Meanwhile meanwhile) {
  constexpr std::string_view kAdded = "\n# saved meanwhile\n";
  if (meanwhile == Meanwhile::EditSettings) {
    const int fd = __real_open("config.dat", O_WRONLY | O_APPEND | O_CLOEXEC, 0);
    if (fd >= 0) (void)!__real_write(fd, kAdded.data(), kAdded.size());
    if (fd >= 0) ::close(fd);
  } else if (meanwhile == Meanwhile::RestoreSettings) {
    const Injector& state = injector();
    const int fd = __real_open("config.dat", O_WRONLY | O_TRUNC | O_CLOEXEC, 0);
    if (fd >= 0) (void)!__real_write(fd, state.settings.data(), state.settingsSize);
    if (fd >= 0) ::close(fd);
  } else if (meanwhile == Meanwhile::SwapSettings) {
    constexpr std::string_view kSaved = "saved meanwhile\n";
    const int fd = __real_open(".config.dat.saved", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) (void)!__real_write(fd, kSaved.data(), kSaved.size());
    if (fd >= 0) ::close(fd);
    __real_renameat(AT_FDCWD, ".config.dat.saved", AT_FDCWD, "config.dat");
  }
}

// What the action does once its call is made: its signal, which waits while the process holds it
// back, or its change of config.dat.
void afterCall(const Action& action) {
  changeSettings(action.meanwhile);
  if (action.signal != 0) ::kill(::getpid(), action.signal);
}

// An open, of path or of path in folder (openat) where folder is not kNoFolder.
constexpr int kNoFolder = -1000;
int faultyOpen(int folder, const char* path, int flags, mode_t mode) {
  Injector& state = start();
  if (state.linkless && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const Action& action = nextCall(state, Kind::Open, path);
  if (action.error != 0) {
    errno = action.error;
    return -1;
  }
  const int fd = folder == kNoFolder ? __real_open(path, flags, mode)
                                     : __real_openat(folder, path, flags, mode);
  if (fd < 0) return fd;
  if (fd < kMaxNamedFd) {
    auto& name = state.names[static_cast<std::size_t>(fd)];
    const std::size_t n = std::min(std::strlen(path), name.size() - 1);
    std::memcpy(name.data(), path, n);
    name[n] = '\0';
  }
  TraceLine line;
  line << "open " << ((flags & O_ACCMODE) == O_RDONLY ? "r " : "w ")
       << state.calls[static_cast<std::size_t>(Kind::Alloc)] << " " << path;
  record(state, line, false);
  afterCall(action);
  return fd;
}

ssize_t faultyRead(int fd, void* buffer, std::size_t size) {
  Injector& state = start();
  const Action& action = nextCall(state, Kind::Read, nameOf(state, fd));
  ssize_t result = -1;
  if (action.error != 0) {
    errno = action.error;
  } else {
    result = __real_read(fd, buffer, sizeUnder(action, size));
  }
  traceCall(state, Kind::Read, result, fd);
  afterCall(action);
  return result;
}

ssize_t faultyWritev(int fd, const iovec* parts, int count) {
  Injector& state = start();
  const Action& action = nextCall(state, Kind::Write, nameOf(state, fd));
  ssize_t result = -1;
  if (action.error != 0) {
    errno = action.error;
  } else if (action.shorten != Shorten::No) {
    std::size_t total = 0;
    for (int i = 0; i < count; ++i) total += parts[i].iov_len;
    result = writeFirstBytes(fd, parts, count, sizeUnder(action, total));
  } else {
    result = __real_writev(fd, parts, count);
  }
  traceCall(state, Kind::Write, result, fd);
  afterCall(action);
  return result;
}

// A call of a kind that moves no bytes (fsync, a rename or a link): failed as the plan says, or
// made by `real`.
template <typename Real>
int faultyCall(Kind kind, const char* target, Real real) {
  Injector& state = start();
  const Action& action = nextCall(state, kind, target);
  if (action.error != 0) {
    errno = action.error;
    return -1;
  }
  const int result = real();
  const int error = errno;
  afterCall(action);
  errno = error;
  return result;
}

void* allocate(std::size_t size, std::size_t alignment) {
  Injector& state = start();
  if (nextCall(state, Kind::Alloc, {}).error != 0) return nullptr;
  if (size == 0) size = 1;
  void* memory = nullptr;
  if (alignment <= alignof(std::max_align_t)) {
    memory = std::malloc(size);
  } else if (::posix_memalign(&memory, alignment, size) != 0) {
    memory = nullptr;
  }
  if (memory != nullptr) ++state.unfreed;
  return memory;
}

void release(void* memory) {
  if (memory == nullptr) return;
  --injector().unfreed;
  std::free(memory);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
  void* memory = allocate(size, alignment);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

// A way of naming that the file system refuses, where it is one without links.
bool refused(int error) {
  if (!start().linkless) return false;
  errno = error;
  return true;
}

}  // namespace

extern "C" {

// NOLINTBEGIN(bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp)
int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized): va_start has set it
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  return faultyOpen(kNoFolder, path, flags, mode);
}

int __wrap_openat(int folder, const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized): va_start has set it
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  return faultyOpen(folder, path, flags, mode);
}

int __wrap_fsync(int fd) {
  return faultyCall(Kind::Sync, nameOf(injector(), fd).data(), [&] { return __real_fsync(fd); });
}

int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  return faultyCall(Kind::Name, to,
                    [&] { return __real_renameat(fromFolder, from, toFolder, to); });
}

int __wrap_renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                     unsigned flags) {
  if (refused(EINVAL)) return -1;
  return faultyCall(Kind::Name, to,
                    [&] { return __real_renameat2(fromFolder, from, toFolder, to, flags); });
}

int __wrap_linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  if (refused(EPERM)) return -1;
  return faultyCall(Kind::Name, to,
                    [&] { return __real_linkat(fromFolder, from, toFolder, to, flags); });
}

int __wrap_symlinkat(const char* target, int folder, const char* link) {
  if (refused(EPERM)) return -1;
  return faultyCall(Kind::Name, link, [&] { return __real_symlinkat(target, folder, link); });
}

ssize_t __wrap_read(int fd, void* buffer, std::size_t size) {
  return faultyRead(fd, buffer, size);
}

ssize_t __wrap_write(int fd, const void* buffer, std::size_t size) {
  // One write is a gathered write of one part: the same plan and the same count.
  const iovec part{const_cast<void*>(buffer), size};
  return faultyWritev(fd, &part, 1);
}

ssize_t __wrap_writev(int fd, const iovec* parts, int count) {
  return faultyWritev(fd, parts, count);
}
// NOLINTEND(bugprone-reserved-identifier, cert-dcl37-c, cert-dcl51-cpp)

}  // extern "C"

// The replaceable allocation functions, every form of them.
void* operator new(std::size_t size) {
  return allocateOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
  return allocateOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
  return allocate(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*unused*/) noexcept {
  return allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t& /*unused*/) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& /*unused*/) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept {
  release(memory);
}
void operator delete[](void* memory) noexcept {
  release(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
  release(memory);
}
void operator delete(void* memory, std::align_val_t /*alignment*/) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::align_val_t /*alignment*/) noexcept {
  release(memory);
}
void operator delete(void* memory, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::size_t /*size*/,
                       std::align_val_t /*alignment*/) noexcept {
  release(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*unused*/) noexcept {
  release(memory);
}
void operator delete[](void* memory, const std::nothrow_t& /*unused*/) noexcept {
  release(memory);
}
void operator delete(void* memory, std::align_val_t /*alignment*/,
                     const std::nothrow_t& /*unused*/) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::align_val_t /*alignment*/,
                       const std::nothrow_t& /*unused*/) noexcept {
  release(memory);
}
