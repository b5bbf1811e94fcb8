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

EntryArena::EntryArena(std::size_t reserve)
    : reserved(reserveMemory(reserve)),
      resource(reserved.get(), reserved ? reserved.get_deleter().size : 0,
               std::pmr::new_delete_resource()) {}

}  // namespace dictsift
