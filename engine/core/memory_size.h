#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace quorlen {

// The engine counts rows, bytes and offsets in 64 bits whatever the
// platform; memory is indexed by size_t, which has 32 bits in WebAssembly.
// These are the two ways a 64-bit figure becomes a size_t.

// An offset, length or index of something already held in memory (a byte
// of a column, an entry's length, an order below the count of orders): it
// fits size_t by being there.
constexpr std::size_t heldSize(std::uint64_t n)
{
    return static_cast<std::size_t>(n);
}

// A size still to be allocated: past what size_t holds it is an error (the
// bytes cannot be held on this platform), never a smaller size.
constexpr std::size_t allocatableSize(std::uint64_t n)
{
    if constexpr (std::numeric_limits<std::size_t>::max() < std::numeric_limits<std::uint64_t>::max()) {
        if (n > std::numeric_limits<std::size_t>::max())
            throw std::length_error("more bytes than this platform can hold in memory");
    }
    return static_cast<std::size_t>(n);
}

} // namespace quorlen
