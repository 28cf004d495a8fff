#pragma once

// How densely the exhaustive checks against a slow reference take their
// cases. A plain build takes every case; a sanitizer's build, which runs
// them many times slower and is there for memory, undefined behaviour and
// thread faults, takes a spread sample of the same cases. The value comes
// from the build (QUORLEN_REFERENCE_STRIDE, set in tests/CMakeLists.txt).

#include <cstddef>

namespace quorlen::testing_support {

inline constexpr std::size_t kReferenceStride = QUORLEN_REFERENCE_STRIDE;
static_assert(kReferenceStride >= 1);

// Whether case i of the n cases 0..n-1 is checked: every one at stride 1,
// otherwise every kReferenceStride-th and always the first and the last.
constexpr bool sampled(std::size_t i, std::size_t n)
{
    return i % kReferenceStride == 0 || i + 1 == n;
}

} // namespace quorlen::testing_support
