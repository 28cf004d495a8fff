#include "option_errors.h"

#include <algorithm>
#include <vector>

namespace quorlen::cli {

namespace {

// A long option names itself in full or by a prefix of one name only.
std::string longOptionError(std::span<const option> longOptions, std::string_view arg)
{
    const std::string_view written = arg.substr(2);
    const std::string_view name = written.substr(0, written.find('='));
    std::vector<const option*> matches;
    for (const option& o : longOptions) {
        if (o.name == nullptr)
            break;
        if (o.name == name) {
            matches = {&o};
            break;
        }
        if (std::string_view(o.name).starts_with(name))
            matches.push_back(&o);
    }
    if (matches.empty())
        return "unrecognized option '" + std::string(arg) + "'";
    if (matches.size() > 1) {
        std::string message = "option '" + std::string(arg) + "' is ambiguous; possibilities:";
        for (const option* o : matches)
            message += std::string(" '--") + o->name + "'";
        return message;
    }
    const std::string full = std::string("--") + matches[0]->name;
    if (matches[0]->has_arg == no_argument)
        return "option '" + full + "' doesn't allow an argument";
    return "option '" + full + "' requires an argument";
}

} // namespace

// A long option's error leaves getopt_long at `last` with optopt 0 or the
// option's value; a short option is named by optopt alone, since it may
// sit inside a cluster such as -hx.
std::string optionError(std::span<const option> longOptions, int result, int shortOption, std::string_view last)
{
    const bool longValue = shortOption == 0 || std::any_of(longOptions.begin(), longOptions.end(),
                                                           [&](const option& o) { return o.val == shortOption; });
    if (last.starts_with("--") && longValue)
        return longOptionError(longOptions, last);
    const std::string letter(1, static_cast<char>(shortOption));
    if (result == ':')
        return "option requires an argument -- '" + letter + "'";
    return "invalid option -- '" + letter + "'";
}

} // namespace quorlen::cli
