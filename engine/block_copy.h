#pragma once

#include "padded_lines.h"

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

} // namespace quorlen
