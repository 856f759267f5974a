// tonsa: recolours BMP files from the command line with the engine and the
// log texts of TonsaXP's batch run.
#include "tools/tonsa/BatchCommand.h"
#include "tools/tonsa/Console.h"
#include "tools/tonsa/InfoCommand.h"
#include "tools/tonsa/Options.h"

#include "engine/graphics/PixelMemory.h"

#include <csignal>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    // A reader of the log that goes away must not stop a run halfway through
    // its files; the files matter more than the log.
    std::signal(SIGPIPE, SIG_IGN);
    // Answers are read through std::cin's own buffer: stdio would keep an end
    // of input (Ctrl-D on a terminal) for every later question too.
    std::ios::sync_with_stdio(false);

    const tonsa::ParseResult parsed = tonsa::parseCommandLine(argc, argv);
    if (!parsed.options)
        return parsed.exitCode;
    const tonsa::Options& options = *parsed.options;
    graphics::setPixelMemoryBudget(static_cast<std::size_t>(options.pixelMemoryMiB) << 20);

    tonsa::Console console;
    try {
        if (options.command == tonsa::Command::Info)
            return tonsa::runInfo(options, console);
        return tonsa::runBatch(options, console, std::cin, std::cerr);
    } catch (const std::exception& e) {
        console.error(e.what());
        return 1;
    }
}
