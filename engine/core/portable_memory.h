#pragma once

#include <cstddef>
#include <memory>

namespace quorlen {

// An array left uninitialised, for a buffer whose bytes are written before
// they are read: std::make_unique_for_overwrite where the library has it
// (libc++ 14, WebAssembly's, does not).
template <typename T>
std::unique_ptr<T[]> makeUninitialisedArray(std::size_t count)
{
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<T[]>(count);
#else
    return std::unique_ptr<T[]>(new T[count]);
#endif
}

} // namespace quorlen
