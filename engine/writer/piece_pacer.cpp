#include "engine/writer/piece_pacer.h"

#include <algorithm>

namespace quorlen {

PiecePacer::PiecePacer(std::size_t largest) : largest_(std::max<std::size_t>(largest, 1)), next_(std::min(kFirstPiece, largest_))
{
}

void PiecePacer::took(std::size_t bytes, std::chrono::nanoseconds elapsed)
{
    const double most = static_cast<double>(next_ > largest_ / 2 ? largest_ : 2 * next_);
    double filling = most;
    if (elapsed.count() > 0)
        filling = static_cast<double>(bytes) * std::chrono::nanoseconds(kPieceTime).count()
                  / static_cast<double>(elapsed.count());
    next_ = static_cast<std::size_t>(std::clamp(filling, 1.0, most));
}

} // namespace quorlen
