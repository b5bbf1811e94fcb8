#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>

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

}  // namespace dictsift
