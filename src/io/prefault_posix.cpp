#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "io/prefault.h"

namespace dictsift {

void prefault([[maybe_unused]] void* data, [[maybe_unused]] std::size_t size) {
#if defined(MADV_POPULATE_WRITE)
  // Below this the call costs more than the faults it saves.
  constexpr std::size_t kWorthIt = std::size_t{256} << 10;
  if (size < kWorthIt) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = (start + size) / page * page;
  // Declined by kernels older than 5.14 and when the system cannot give the memory now; the
  // pages then come one fault at a time.
  // The range is reached from data itself, so that the pointer keeps where it came from.
  if (first < last) {
    ::madvise(static_cast<char*>(data) + (first - start), last - first, MADV_POPULATE_WRITE);
  }
#endif
}

}  // namespace dictsift
