#include "engine/writer/pipe_slots.h"

#include <algorithm>

namespace quorlen {

PipeSlots::PipeSlots(std::size_t slots, std::size_t page) : slots_(slots), page_(std::max<std::size_t>(page, 1)) {}

void PipeSlots::wrote(std::size_t bytes, bool wasEmpty)
{
    // The odd bytes join the last page when they fit behind what it holds;
    // the rest fills new pages, a page at a time, the odd bytes last.
    const std::size_t odd = bytes % page_;
    if (odd != 0 && !wasEmpty && !fills_.empty() && fills_.back() + odd <= page_) {
        fills_.back() += odd;
        bytes -= odd;
    }
    while (bytes > 0) {
        const std::size_t fill = std::min(bytes, page_);
        fills_.push_back(fill);
        bytes -= fill;
    }
    // Pages past the pipe's count were read long ago.
    while (fills_.size() > slots_ + 1)
        fills_.pop_front();
}

std::size_t PipeSlots::occupied(std::size_t unread) const
{
    std::size_t pages = 0;
    std::size_t covered = 0;
    for (auto fill = fills_.rbegin(); fill != fills_.rend() && covered < unread; ++fill) {
        covered += *fill;
        ++pages;
    }
    if (covered < unread) {
        // Someone else's bytes: their own pages, one of them part full.
        const std::size_t rest = unread - covered;
        pages += rest / page_ + 1;
    }
    return pages;
}

std::size_t PipeSlots::freeBytes(std::size_t unread) const
{
    const std::size_t used = occupied(unread) + 1;
    return used < slots_ ? (slots_ - used) * page_ : 0;
}

} // namespace quorlen
