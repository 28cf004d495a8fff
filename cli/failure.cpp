#include "failure.h"

#include <cstring>

namespace quorlen::cli {

void stopIfAsked(const Environment& env)
{
    if (env.stop != nullptr && env.stop->load() != 0)
        throw StoppedEarly{env.stop->load()};
}

std::string reason(int error)
{
    return std::strerror(error);
}

} // namespace quorlen::cli
