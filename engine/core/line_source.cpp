#include "engine/core/line_source.h"

#include "engine/core/memory_size.h"
#include "engine/core/padded_lines.h"

#include <stdexcept>

namespace quorlen {

std::string LineSource::lines(const WideCount& first, std::uint64_t count) const
{
    const WideCount size = bytesOf({first, WideCount(count)}) + WideCount(kLinePadding);
    if (!size.fitsIn64())
        throw std::length_error("lines too large to hold");
    std::string out(allocatableSize(size.low64()), '\0');
    char* end = form(first, count, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

} // namespace quorlen
