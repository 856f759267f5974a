// SPDX-License-Identifier: GPL-2.0-or-later
// tonsa: recolours picture files (the formats of engine/formats) from the
// command line with the engine and the log texts of TonsaXP's batch run; draws
// metafiles into pictures.
#include "tools/tonsa/BatchCommand.h"
#include "tools/tonsa/Console.h"
#include "tools/tonsa/InfoCommand.h"
#include "tools/tonsa/InputList.h"
#include "tools/tonsa/Options.h"
#include "tools/tonsa/RenderCommand.h"

#include "engine/graphics/PixelMemory.h"

#include <algorithm>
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
    tonsa::Options options = *parsed.options;
    graphics::setPixelMemoryBudget(static_cast<std::size_t>(options.pixelMemoryMiB) << 20);

    tonsa::Console console;
    console.setQuiet(options.quiet);
    try {
        const bool processing = options.command == tonsa::Command::Process;
        tonsa::InputList inputs = tonsa::gatherInputs(
            {options.files, options.filesFrom, options.nullSeparated, options.recursive, processing && !options.dryRun},
            std::cin);
        for (const std::string& problem : inputs.problems)
            console.error(problem);
        if (inputs.listUnreadable)
            return 2; // nothing to run
        if (inputs.skipped != 0)
            console.note(std::to_string(inputs.skipped) + (inputs.skipped == 1 ? " file" : " files") +
                         " in the folders skipped: not pictures");
        if (options.command != tonsa::Command::Info)
            for (const std::string& repeat : tonsa::dropRepeats(inputs.files))
                console.note(repeat);
        options.files = inputs.files;
        int code = 0;
        switch (options.command) {
        case tonsa::Command::Process:
            code = tonsa::runBatch(options, console, std::cin, std::cerr);
            break;
        case tonsa::Command::Render:
            code = tonsa::runRender(options, console);
            break;
        case tonsa::Command::Info:
            code = tonsa::runInfo(options, console);
            break;
        }
        if (!inputs.problems.empty())
            code = std::max(code, 1);
        // A log that could not be written is a failed run, as for any tool
        // whose output is its product.
        if (!console.logWritten())
            code = std::max(code, 1);
        return code;
    } catch (const std::exception& e) {
        console.error(e.what());
        return 1;
    }
}
