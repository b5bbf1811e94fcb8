#include "io/prefault.h"

namespace dictsift {

// Windows has no call that backs a range of memory at once; its pages come as they are touched.
void prefault(void* /*data*/, std::size_t /*size*/) {}

}  // namespace dictsift
