#include "messages.h"

#include "engine/writer/write_fully.h"
#include "failure.h"
#include "options.h"

#include <cerrno>

namespace quorlen::cli {

void say(int fd, std::string_view text)
{
    static_cast<void>(writeFully(fd, text));
}

void answer(int fd, std::string_view text)
{
    const int error = writeFully(fd, text);
    if (error != 0 && error != EPIPE)
        throw Failure("Cannot write standard output: " + reason(error));
}

void tell(const Environment& env, const std::string& message)
{
    say(env.err, std::string(kProgram) + ": " + message + "\n");
}

} // namespace quorlen::cli
