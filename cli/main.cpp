#include "cli_run.h"
#include "signals.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    auto environment = quorlen::cli::processEnvironment();
    environment.stop = &quorlen::cli::catchStopSignals();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return quorlen::cli::runCli(args, environment);
}
