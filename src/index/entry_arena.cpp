#include "index/entry_arena.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace dictsift {

#if defined(__linux__)

void Unmapper::operator()(void* base) const noexcept {
  munmap(base, size);
}

ReservedMemory reserveMemory(std::size_t size) {
  if (size == 0) return ReservedMemory(nullptr, Unmapper{0});
  void* base = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return ReservedMemory(nullptr, Unmapper{0});
  // Only advice: where huge pages are off, the range works with small pages.
  madvise(base, size, MADV_HUGEPAGE);
  return ReservedMemory(base, Unmapper{size});
}

#else

void Unmapper::operator()(void*) const noexcept {}

ReservedMemory reserveMemory(std::size_t) {
  return ReservedMemory(nullptr, Unmapper{0});
}

#endif

namespace {

// Without a reserved range the arena starts from a first heap block of its own size: given no
// buffer at all, the arena would keep its blocks at one byte and take one per allocation.
constexpr std::size_t kFirstHeapBlock = std::size_t{1} << 20;

std::pmr::monotonic_buffer_resource makeResource(const ReservedMemory& reserved) {
  if (reserved) {
    return std::pmr::monotonic_buffer_resource(reserved.get(), reserved.get_deleter().size,
                                               std::pmr::new_delete_resource());
  }
  return std::pmr::monotonic_buffer_resource(kFirstHeapBlock, std::pmr::new_delete_resource());
}

}  // namespace

EntryArena::EntryArena(std::size_t reserve)
    : reserved(reserveMemory(reserve)), resource(makeResource(reserved)) {}

}  // namespace dictsift
