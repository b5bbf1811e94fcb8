#pragma once

#include <cstddef>
#include <memory>

// Blocks of bytes that the run fills before it reads them, so left unset when they are made.
namespace dictsift {

// A block of size bytes, its contents unset: std::make_unique_for_overwrite where the C++ library
// has it (the browser's does not), the same allocation otherwise.
inline std::unique_ptr<char[]> unsetBlock(std::size_t size) {
#if defined(__cpp_lib_smart_ptr_for_overwrite)
  return std::make_unique_for_overwrite<char[]>(size);
#else
  return std::unique_ptr<char[]>(new char[size]);  // NOLINT(modernize-make-unique): left unset
#endif
}

}  // namespace dictsift
