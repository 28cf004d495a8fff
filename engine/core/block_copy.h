#pragma once

#include "engine/core/padded_lines.h"

#include <cstddef>
#include <cstring>

namespace quorlen {

// Copies n bytes in whole blocks of kLinePadding: reads and writes up to
// kLinePadding - 1 bytes past the end on both sides, which the callers keep
// as spare room. Keywords are short; this avoids a library call per part.
inline char* copyInBlocks(char* dst, const char* src, std::size_t n)
{
    for (std::size_t i = 0; i < n; i += kLinePadding)
        std::memcpy(dst + i, src + i, kLinePadding);
    return dst + n;
}

// Fixed-size blocks moved through a register each, for loops that form
// many short lines: the widest move that every x86-64 has (16 bytes), and
// the AVX2 one (32 bytes), for code built for AVX2 (gnu::target). A line
// of short parts costs about its number of stores, so wider blocks halve
// it. Both stay within kLinePadding.
template <std::size_t Size>
struct Blocks {
    static constexpr std::size_t size = Size;
    using Bytes [[gnu::vector_size(Size), gnu::aligned(1), gnu::may_alias]] = char;

    [[gnu::always_inline]] static void copy(char* dst, const char* src)
    {
        *reinterpret_cast<Bytes*>(dst) = *reinterpret_cast<const Bytes*>(src);
    }
    // How many blocks n bytes take.
    static constexpr std::size_t count(std::size_t n) { return (n + Size - 1) / Size; }
    // copyInBlocks in these blocks: for sizes that repeat, so that the loop
    // is well predicted.
    [[gnu::always_inline]] static char* copyAll(char* dst, const char* src, std::size_t n)
    {
        for (std::size_t i = 0; i < n; i += Size)
            copy(dst + i, src + i);
        return dst + n;
    }
};
using NarrowBlocks = Blocks<16>;
using WideBlocks = Blocks<32>;
static_assert(WideBlocks::size <= kLinePadding);

// Whether this processor runs code built for AVX2.
inline bool hasWideBlocks()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace quorlen
