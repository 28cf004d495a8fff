#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace quorlen {

// An unsigned 128-bit integer of two 64-bit halves, with just the steps the
// extended type needs. Written out in 64-bit arithmetic so that it builds the
// same everywhere, whatever wide integers the compiler offers.
struct WideUnsigned {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;

    friend bool operator==(const WideUnsigned&, const WideUnsigned&) = default;
};

// The full product of two 64-bit numbers.
constexpr WideUnsigned multiplyWide(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t aLo = a & 0xffffffffU, aHi = a >> 32;
    const std::uint64_t bLo = b & 0xffffffffU, bHi = b >> 32;
    const std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xffffffffU) + (hl & 0xffffffffU);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xffffffffU)};
}

constexpr WideUnsigned add(WideUnsigned a, WideUnsigned b)
{
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1U : 0U), lo};
}

// a - b for a >= b.
constexpr WideUnsigned subtract(WideUnsigned a, WideUnsigned b)
{
    return {a.hi - b.hi - (a.lo < b.lo ? 1U : 0U), a.lo - b.lo};
}

constexpr bool less(WideUnsigned a, WideUnsigned b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

constexpr WideUnsigned shiftLeft(WideUnsigned a, int n)
{
    if (n == 0)
        return a;
    if (n >= 128)
        return {};
    if (n >= 64)
        return {a.lo << (n - 64), 0};
    return {(a.hi << n) | (a.lo >> (64 - n)), a.lo << n};
}

constexpr WideUnsigned shiftRight(WideUnsigned a, int n)
{
    if (n == 0)
        return a;
    if (n >= 128)
        return {};
    if (n >= 64)
        return {0, a.hi >> (n - 64)};
    return {a.hi >> n, (a.lo >> n) | (a.hi << (64 - n))};
}

// The bits that shiftRight(a, n) drops are not all zero.
constexpr bool dropsBits(WideUnsigned a, int n)
{
    return shiftLeft(shiftRight(a, n), n) != a;
}

// Index of the highest set bit; -1 for zero.
constexpr int highestBit(WideUnsigned a)
{
    if (a.hi != 0)
        return 127 - std::countl_zero(a.hi);
    return 63 - std::countl_zero(a.lo); // -1 for zero

}

// (a × b) >> shift, truncated; the caller keeps the result within 128 bits.
constexpr WideUnsigned multiplyShifted(WideUnsigned a, WideUnsigned b, int shift)
{
    // The 256-bit product as four 64-bit words, lowest first.
    const WideUnsigned ll = multiplyWide(a.lo, b.lo), lh = multiplyWide(a.lo, b.hi);
    const WideUnsigned hl = multiplyWide(a.hi, b.lo), hh = multiplyWide(a.hi, b.hi);
    std::uint64_t w[4] = {ll.lo, 0, 0, 0};
    const WideUnsigned mid = add(add({0, ll.hi}, {0, lh.lo}), {0, hl.lo});
    w[1] = mid.lo;
    const WideUnsigned upper = add(add(add({0, mid.hi}, {0, lh.hi}), {0, hl.hi}), hh);
    w[2] = upper.lo;
    w[3] = upper.hi;
    const int word = shift / 64, bit = shift % 64;
    const auto at = [&](int i) { return i < 4 ? w[i] : std::uint64_t{0}; };
    const auto shifted = [&](int i) {
        return bit == 0 ? at(i) : (at(i) >> bit) | (at(i + 1) << (64 - bit));
    };
    return {shifted(word + 1), shifted(word)};
}

// a / d, truncated, for a divisor below 2^32: long division in 32-bit
// steps, whose remainder times 2^32 stays inside 64 bits.
constexpr WideUnsigned divideSmall(WideUnsigned a, std::uint64_t d)
{
    WideUnsigned q;
    std::uint64_t rem = 0;
    for (const std::uint64_t chunk : {a.hi >> 32, a.hi & 0xffffffffU, a.lo >> 32, a.lo & 0xffffffffU}) {
        const std::uint64_t cur = (rem << 32) | chunk;
        rem = cur % d;
        q = add(shiftLeft(q, 32), {0, cur / d});
    }
    return q;
}

} // namespace quorlen
