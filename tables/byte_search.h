#pragma once

// Searches of comma-separated text, sixteen bytes at a time where the
// processor has SSE2 (every x86-64 one): they are most of the time it takes
// to read a CSV column, which should cost about what a keyword list of the
// same lines costs.

#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorlen {

// The offset of the first byte from offset from on that is a, b or c; size
// when there is none.
inline std::size_t findAnyOf(const char* data, std::size_t from, std::size_t size, char a, char b, char c)
{
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    for (; from + 16 <= size; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, va), _mm_cmpeq_epi8(bytes, vb)),
                                          _mm_cmpeq_epi8(bytes, vc));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0)
            return from + static_cast<std::size_t>(std::countr_zero(mask));
    }
#endif
    while (from < size && data[from] != a && data[from] != b && data[from] != c)
        ++from;
    return from;
}

// The offset of the first double quote from offset from on (size when there
// is none); lineBreak is set when a CR or LF comes before it.
inline std::size_t findQuote(const char* data, std::size_t from, std::size_t size, bool& lineBreak)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; from + 16 <= size; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
        const auto breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
        if (quotes == 0) {
            lineBreak = lineBreak || breaks != 0;
            continue;
        }
        const unsigned before = (quotes & (0u - quotes)) - 1; // the bits below the first quote
        lineBreak = lineBreak || (breaks & before) != 0;
        return from + static_cast<std::size_t>(std::countr_zero(quotes));
    }
#endif
    for (; from < size && data[from] != '"'; ++from)
        lineBreak = lineBreak || data[from] == '\n' || data[from] == '\r';
    return from;
}

// How many bytes are CR or LF (a CR LF counts twice): more than the lines
// they end, which is what sizing the lines needs.
inline std::size_t countLineBreaks(const char* data, std::size_t size)
{
    std::size_t count = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (i + 16 <= size) {
        // Per-byte counters, summed before any can pass 255.
        __m128i counters = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr));
            counters = _mm_sub_epi8(counters, hits); // a hit is -1
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < size; ++i)
        count += data[i] == '\n' || data[i] == '\r' ? 1u : 0u;
    return count;
}

} // namespace quorlen
