#pragma once

#include <atomic>
#include <cstddef>

// The few slots in which the names that a signal or the console's handler must remove are kept:
// a handler can reach nothing else. A slot is idle (0), armed (1), or held (2) while it is
// written, which a handler passes over.
namespace dictsift {

inline constexpr int kSlotIdle = 0;
inline constexpr int kSlotArmed = 1;
inline constexpr int kSlotHeld = 2;

// Takes an idle slot of `slots` (each with an `armed` flag) and holds it: its index, or -1 when
// every one is taken.
template <class Slots>
int claimSlot(Slots& slots) {
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    int idle = kSlotIdle;
    if (slots[slot].armed.compare_exchange_strong(idle, kSlotHeld)) return static_cast<int>(slot);
  }
  return -1;
}

}  // namespace dictsift
