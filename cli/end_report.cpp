#include "end_report.h"

#include "failure.h"
#include "messages.h"
#include "selection.h"

#include <cerrno>
#include <signal.h>
#include <string>

namespace quorlen::cli {

namespace {

// What to add to the same command to write the lines a stopped run left.
std::string resumeAdvice(const Options& o, const LineRange& range, const WideCount& written, const EndPlace& place)
{
    const Resume resume = resumeAfter(o.selection, range, written);
    std::string advice = "add --skip=" + resume.skip.toString();
    if (resume.limit)
        advice += " --limit=" + resume.limit->toString();
    advice += o.output ? " --append" : " and append to the same output";
    if (!place.goesOnIn.empty())
        advice += ", which goes on in " + place.goesOnIn;
    return advice;
}

} // namespace

EndPlace outputPlace(const Options& o)
{
    if (o.output)
        return {"Cannot write file " + *o.output, "are in " + *o.output, {}};
    return {"Cannot write standard output", "went to standard output", {}};
}

int reportEnd(const Options& o, const Environment& env, const LineRange& range, const WriteResult& result,
              const EndPlace& place)
{
    if (result.error == EPIPE && !o.output)
        return 128 + SIGPIPE; // the reader has gone: end quietly, as a pipeline expects
    const std::string lines = result.linesWritten.toString() + " of " + range.count.toString() + " lines";
    if (result.error != 0) {
        const std::string why = result.message.empty() ? reason(result.error) : result.message;
        tell(env, place.failure + ": " + why);
        // Nothing to finish after a failed close, and a pipe that took part
        // of a line cannot take it back.
        if (!result.partialLine && result.linesWritten != range.count)
            tell(env, lines + " " + place.holding + "; to finish: " + resumeAdvice(o, range, result.linesWritten, place));
        return 1;
    }
    if (result.end == RunEnd::Stopped) {
        const int signal = env.stop ? env.stop->load() : 0;
        tell(env, "stopped after " + lines + "; to finish: " + resumeAdvice(o, range, result.linesWritten, place));
        return 128 + (signal != 0 ? signal : SIGINT);
    }
    return 0;
}

} // namespace quorlen::cli
