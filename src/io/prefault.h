#pragma once

#include <cstddef>

namespace dictsift {

// Asks the system to back the whole pages inside [data, data + size) with memory now, in one
// call, instead of one page fault at a time while they are filled: on a virtual machine every
// fault is a costly exit to the host. Only a hint: nothing changes when the system declines, and
// the memory stays ordinary heap memory.
void prefault(void* data, std::size_t size);

}  // namespace dictsift
