// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the command line asked for.

#include "engine/colour/DeepColour.h"
#include "engine/colour/Rule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonsa {

enum class Command { Info, Process, Render };

// What `render` writes.
enum class PictureType { Png, Bmp };

struct Options {
    Command command = Command::Process;
    colour::Rule rule;        // the subcommand, --color1, --color2, --tolerance
    bool paletteOnly = false; // --palette
    bool yes = false;
    bool dryRun = false;
    bool fast = false; // --fast: PNG written for speed rather than size
    std::optional<std::string> outputDir;
    std::optional<std::string> outputFile;      // render --output-file
    PictureType pictureType = PictureType::Png; // render: --format, or --output-file's extension
    unsigned jobs = 1;
    std::uint64_t pixelMemoryMiB = 1024; // most pixel memory one picture may take
    bool quiet = false;                   // errors only on stdout, no progress bar
    std::vector<std::string> files;       // named on the command line; see `sources` for the run's list
    std::optional<std::string> filesFrom; // --files-from: a list file, "-" for standard input
    bool nullSeparated = false;           // -0: the list's names end in NUL
    bool recursive = false;               // -r: folders stand for the pictures in them
};

// Parses the arguments. Returns the options, or the exit code when the run
// ends here (help or version shown: 0; usage error, already reported: 2).
struct ParseResult {
    std::optional<Options> options;
    int exitCode = 0;
};
ParseResult parseCommandLine(int argc, char** argv);

// "RRGGBB" (red first, as on the web; a leading "#" allowed) to 0x00BBGGRR.
std::optional<std::uint32_t> parseWebColor(const std::string& text);

// "RRGGBB" or "RRRRGGGGBBBB" (16 bits per channel; a leading "#" allowed).
std::optional<colour::DeepColour> parseDeepColor(const std::string& text);

} // namespace tonsa
