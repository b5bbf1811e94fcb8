#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <new>

namespace dictsift {

struct Unmapper {
  std::size_t size = 0;
  void operator()(void* base) const noexcept;
};

// A range of address space reserved, not committed: pages are backed only once touched.
using ReservedMemory = std::unique_ptr<void, Unmapper>;

// Reserves size bytes of address space and asks the system to back it with huge pages, so that
// filling it costs one page fault per huge page instead of one per small page. Empty where the
// system refuses (an address-space limit, strict overcommit) or offers no such reservation.
ReservedMemory reserveMemory(std::size_t size);

inline constexpr std::size_t kEntryArenaReserve = std::size_t{64} << 30;

// Memory for the entries of a run. A monotonic arena: an allocation is a pointer bump, nothing is
// freed one by one, and all of it goes at once when the arena goes. It fills the reserved range
// first, then takes growing blocks from the heap; without a reservation it takes them from the
// heap from the start. Throws std::bad_alloc when memory runs out.
struct EntryArena {
  explicit EntryArena(std::size_t reserve = kEntryArenaReserve);

  ReservedMemory reserved;
  std::pmr::monotonic_buffer_resource resource;
};

// Builds a T in the arena's memory, with the arena as its memory resource, and never destroys it:
// it goes whole, with all it allocated, when the arena goes. That spares a walk over every element
// at the end of the run. Only for objects that allocate nothing outside the arena.
template <typename T>
T& makeInArena(EntryArena& arena) {
  void* storage = arena.resource.allocate(sizeof(T), alignof(T));
  return *::new (storage) T(&arena.resource);
}

}  // namespace dictsift
