// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/Options.h"

#include "engine/batch/PathParts.h"
#include "engine/colour/Operation.h"
#include "tools/tonsa/LogEscape.h"
#include "tools/tonsa/VersionText.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>
#include <thread>

namespace tonsa {

// Takes six hex digits of either case, with an optional leading "#", and repacks them with red in
// the low byte: "#FF8000" reads as 0xFF8000, giving red 0xFF, green 0x80, blue 0x00, returned as
// 0x0080FF. Any other length or a non-hex digit gives nullopt.
std::optional<std::uint32_t> parseWebColor(const std::string& text)
{
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), isHex))
        return std::nullopt;
    const auto web = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)); // 0xRRGGBB
    const std::uint32_t red = (web >> 16) & 0xFF;
    const std::uint32_t green = (web >> 8) & 0xFF;
    const std::uint32_t blue = web & 0xFF;
    return red | (green << 8) | (blue << 16);
}

// Six digits go through parseWebColor and deepOf; otherwise twelve hex digits give four per
// channel, red first: "FFFF80000000" is red 0xFFFF, green 0x8000, blue 0. Anything else gives
// nullopt.
std::optional<colour::DeepColour> parseDeepColor(const std::string& text)
{
    if (const std::optional<std::uint32_t> shallow = parseWebColor(text))
        return colour::deepOf(*shallow);
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (digits.size() != 12 || !std::all_of(digits.begin(), digits.end(), isHex))
        return std::nullopt;
    const auto channel = [&](std::size_t i) {
        return static_cast<std::uint16_t>(std::stoul(digits.substr(4 * i, 4), nullptr, 16));
    };
    return colour::DeepColour{channel(0), channel(1), channel(2)};
}

namespace {

// A CLI11 validator passes when its function returns an empty string; any other string is the
// error CLI11 reports for the option.
struct ColorValidator : CLI::Validator {
    ColorValidator()
    {
        name_ = "RRGGBB";
        func_ = [](const std::string& text) {
            return parseDeepColor(text) ? std::string()
                                        : "not a colour RRGGBB or RRRRGGGGBBBB (hex digits, red first): " + text;
        };
    }
};

unsigned defaultJobs()
{
    // hardware_concurrency may report 0 when it cannot tell, so at least one job is kept.
    return std::max(1u, std::thread::hardware_concurrency());
}

constexpr const char* kFooter = R"(Files come from the command line, from --files-from, or both, in that order.
A name that begins with "-" goes after "--" (or is written ./-name).

Exit status:
  0  every file was handled (a file skipped by an answer counts as handled)
  1  a file could not be read, processed or written (the others were handled),
     or the log could not be written
  2  the run did not start: a usage error, or a refusal (nothing written)

Run "tonsa COMMAND --help" for a command's options; "man tonsa" for more.
)";

// The options every command that takes files has; folders (-r) for those
// that work on pictures.
void addInputOptions(CLI::App& sub, Options& options, bool pictures = true)
{
    sub.add_option("--files-from", options.filesFrom, "Read more names from FILE, one a line (\"-\": standard input)")
        ->type_name("FILE");
    sub.add_flag("-0,--null", options.nullSeparated, "Names in the --files-from list end in NUL (find -print0)");
    // render takes metafiles, not folders of pictures, so it gets no -r.
    if (pictures) {
        sub.add_flag("-r,--recursive", options.recursive,
                     "A folder stands for every picture in it and below (recognised by content; others skipped)");
        sub.add_option("FILE", options.files, "Picture files (folders with -r)");
    } else {
        sub.add_option("FILE", options.files, "Metafiles (EMF or WMF, told apart by content)");
    }
    // Unknown options are caught after parsing, to say what to do about a
    // file whose name begins with "-".
    sub.allow_extras();
}

// The argument as typed for an unknown option CLI11 left over ("-es.bmp" of
// "-yes.bmp" is shown as "-yes.bmp").
std::string typedArgument(const std::string& left, int argc, char** argv)
{
    // An argument that matches the leftover whole is returned as it came.
    for (int i = 1; i < argc; ++i)
        if (left == argv[i])
            return left;
    // CLI11 may leave the rest of a bundle of short flags: of "-yes.bmp", -y is taken and
    // "-es.bmp" is left. This looks for an argument starting with '-' whose tail equals the
    // leftover without its own '-': with 8 bytes against 7, the comparison starts at 8+1-7 = 2 and
    // sets "es.bmp" against "es.bmp".
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() > left.size() && arg[0] == '-' &&
            arg.compare(arg.size() + 1 - left.size(), std::string::npos, left, 1, std::string::npos) == 0)
            return arg;
    }
    // No argument matched, so the leftover is shown as CLI11 gave it.
    return left;
}

// An error for what CLI11 could not place; empty when nothing is left.
std::string leftOverError(const CLI::App& sub, int argc, char** argv)
{
    // A lone "--" is passed over; the first other leftover gives the error, and one that looks
    // like an option also says how to name a file beginning with "-".
    for (const std::string& left : sub.remaining()) {
        if (left == "--")
            continue;
        // Escaped as the log escapes names, so the message stays one line whatever was typed.
        const std::string typed = escapeForLog(typedArgument(left, argc, argv));
        if (!left.empty() && left[0] == '-')
            return "unknown option " + typed + "; a file whose name begins with \"-\" goes after \"--\" (tonsa " +
                   sub.get_name() + " [OPTIONS] -- " + typed + ") or is written ./" + typed;
        return "unexpected argument " + typed;
    }
    return {};
}

constexpr const char* kDescription =
    "Recolours BMP, PNG, TIFF and GIF files: exchange two colours, invert, grayscale, or inverted grayscale. "
    "The format is recognised by content and kept, with everything the file holds besides the pixels (alpha "
    "never changes). A BMP or PNG palette picture takes each result's nearest palette entry unless --palette is "
    "given; TIFF palettes and GIF colour tables are changed themselves. Prints the run's log on standard output.";

// The command line as CLI11 is told it, one method per subcommand, and where
// the parsed values land.
class CommandLine {
  public:
    // Builds every subcommand up front: info, render, then one for each entry of
    // colour::kOperations; require_subcommand(1) makes a parse take exactly one of them.
    CommandLine() : app_(kDescription, "tonsa")
    {
        app_.set_version_flag("--version", versionText(), "Show the version of tonsa and of its libraries");
        app_.require_subcommand(1);
        app_.footer(kFooter);
        // Set before the options are added, so that capture_default_str shows this machine's count
        // in --help.
        options_.jobs = defaultJobs();
        addInfo();
        addRender();
        for (const colour::OperationInfo& op : colour::kOperations)
            addProcessing(op);
    }
    // info_, render_ and processing_ point into app_, so a copy would point at the original's
    // subcommands.
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    ParseResult parse(int argc, char** argv)
    {
        try {
            app_.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            // app_.exit prints the help, version or error text and returns its code; --help and
            // --version give 0, which stays 0, and any other code becomes 2, the status of a run
            // that did not start.
            const int code = app_.exit(e);
            return {std::nullopt, code == 0 ? 0 : 2};
        }
        // Checks CLI11 is not told about: leftover arguments, no files at all, and where render
        // writes.
        if (const std::string error = usageError(argc, argv); !error.empty()) {
            std::cerr << "tonsa: " << error << "\n";
            return {std::nullopt, 2};
        }
        return {result(), 0};
    }

  private:
    void addPixelMemory(CLI::App& sub)
    {
        // CLI11 refuses a value outside 1 to 2^40 MiB before the run sees it.
        sub.add_option("--pixel-memory", options_.pixelMemoryMiB,
                       "Most memory one picture's pixels may take, in MiB; a larger picture is refused before "
                       "anything is allocated")
            ->type_name("MIB")
            ->check(CLI::Range(std::uint64_t(1), std::uint64_t(1) << 40))
            ->capture_default_str();
    }

    void addInfo()
    {
        info_ = app_.add_subcommand("info", "One line per file: path, size and pixel format");
        addPixelMemory(*info_);
        addInputOptions(*info_, options_);
    }

    void addRender()
    {
        render_ = app_.add_subcommand(
            "render", "Draws EMF and WMF metafiles as Mirel does, at their own size, into PNG or BMP files");
        CLI::Option* folder =
            render_->add_option("-o,--output", options_.outputDir, "Write each picture into DIR as the metafile's name "
                                                                   "with the format's extension")
                ->type_name("DIR");
        // --output-file excludes --output, and --format excludes --output-file, whose extension
        // chooses the format instead.
        CLI::Option* file =
            render_->add_option("--output-file", options_.outputFile,
                                "Write the one metafile's picture to PATH; its extension (.png or .bmp) says the format")
                ->type_name("PATH")
                ->excludes(folder);
        render_->add_option("--format", renderFormat_, "What --output writes: png or bmp")
            ->check(CLI::IsMember({"png", "bmp"}))
            ->capture_default_str()
            ->excludes(file);
        addPixelMemory(*render_);
        render_->add_flag("-q,--quiet", options_.quiet, "Print only failures; no progress bar");
        addInputOptions(*render_, options_, false);
    }

    // The lower-case extension of --output-file's name.
    std::string outputFileExtension() const
    {
        // Lower-cased, so that a name in capitals such as OUT.PNG is taken like out.png.
        std::string extension = batch::extensionPart(batch::fileNamePart(*options_.outputFile));
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return extension;
    }

    void addExchangeColours(CLI::App& sub)
    {
        sub.add_option("--color1", color1_,
                       "Colour 1, red first as on the web; RRRRGGGGBBBB gives 16 bits per channel "
                       "(an RRGGBB value v stands for v * 257)")
            ->check(ColorValidator())
            ->capture_default_str();
        sub.add_option("--color2", color2_, "Colour 2")->check(ColorValidator())->capture_default_str();
        // CLI11 keeps the tolerance between 0 and colour::kMaxTolerance.
        sub.add_option("--tolerance", options_.rule.tolerance,
                       "A pixel whose every channel lies within N (8-bit steps) of colour 1 becomes "
                       "exactly colour 2, else within N of colour 2 exactly colour 1")
            ->type_name("N")
            ->check(CLI::Range(0, colour::kMaxTolerance))
            ->capture_default_str();
    }

    void addProcessing(const colour::OperationInfo& op)
    {
        CLI::App* sub = app_.add_subcommand(std::string(op.commandWord), std::string(op.summary));
        // Only exchange takes colours; the other operations leave color1_ and color2_ at their
        // defaults, which result() still parses into the rule.
        if (op.operation == colour::Operation::Exchange)
            addExchangeColours(*sub);
        sub->add_flag("--palette", options_.paletteOnly,
                      "Palette pictures only: change the palette's colours and keep every pixel's index (exact, "
                      "no nearest-colour step); other pictures are refused");
        sub->add_flag("--fast", options_.fast,
                      "PNG: compress for speed (Paeth filter or, inverting, the file's own; fastest deflate level) rather "
                      "than for size; the "
                      "file may grow by several percent");
        sub->add_flag("-y,--yes", options_.yes, "Process every file without asking (\"Yes to all\")");
        CLI::Option* output = sub->add_option("-o,--output", options_.outputDir,
                                              "Write the results into DIR under the same names; inputs untouched")
                                  ->type_name("DIR");
        // A dry run writes nothing, so -n and -o cannot be given together.
        sub->add_flag("-n,--dry-run", options_.dryRun,
                      "Process in memory, write nothing; report per file how many pixels would change")
            ->excludes(output);
        // CLI11 keeps the count between 1 and 1024; the default is defaultJobs().
        sub->add_option("-j,--jobs", options_.jobs, "Files processed at once; output keeps the input order")
            ->check(CLI::Range(1u, 1024u))
            ->capture_default_str();
        addPixelMemory(*sub);
        sub->add_flag("-q,--quiet", options_.quiet,
                      "Print only failures (with their folder lines) and messages; no progress bar");
        addInputOptions(*sub, options_);
        // Pairs the subcommand with its operation so that result() can tell which one was parsed.
        processing_.emplace_back(sub, op.operation);
    }

    // What CLI11 accepted but the run cannot take; empty when nothing.
    std::string usageError(int argc, char** argv) const
    {
        // get_subcommands gives the parsed ones, and with exactly one required the body runs once.
        // Leftovers are checked first, then whether any file was named or a list given; a given
        // list that proves empty passes this check.
        for (const CLI::App* sub : app_.get_subcommands()) {
            if (std::string error = leftOverError(*sub, argc, argv); !error.empty())
                return error;
            if (options_.files.empty() && !options_.filesFrom)
                return "no files: name them, or give --files-from\nRun with --help for more information.";
        }
        // render needs somewhere to write: --output-file must end in .png or .bmp, in any case of
        // letters, and without it --output is required.
        if (render_->parsed()) {
            if (options_.outputFile) {
                const std::string extension = outputFileExtension();
                if (extension != ".png" && extension != ".bmp")
                    return "--output-file " + escapeForLog(*options_.outputFile) +
                           ": the name must end in .png or .bmp (the format written)";
            } else if (!options_.outputDir) {
                return "render writes its pictures where --output DIR or --output-file PATH says\n"
                       "Run with --help for more information.";
            }
        }
        return {};
    }

    Options result() const
    {
        Options options = options_;
        if (info_->parsed()) {
            options.command = Command::Info;
            return options;
        }
        if (render_->parsed()) {
            options.command = Command::Render;
            // With --output-file its extension chooses the format, otherwise --format does, png by
            // default; usageError has already refused any other extension.
            const bool bmp = options.outputFile ? outputFileExtension() == ".bmp" : renderFormat_ == "bmp";
            options.pictureType = bmp ? PictureType::Bmp : PictureType::Png;
            return options;
        }
        options.command = Command::Process;
        // When neither info nor render was parsed, exactly one processing subcommand was, so the
        // operation is set once.
        for (const auto& [sub, operation] : processing_)
            if (sub->parsed())
                options.rule.operation = operation;
        // The validator refused any text parseDeepColor rejects, and the defaults FFFFFF and
        // 000000 parse, so each optional holds a value here.
        options.rule.color1 = {*parseDeepColor(color1_)};
        options.rule.color2 = {*parseDeepColor(color2_)};
        return options;
    }

    CLI::App app_;
    Options options_;
    std::string color1_ = "FFFFFF";
    std::string color2_ = "000000";
    std::string renderFormat_ = "png";
    CLI::App* info_ = nullptr;
    CLI::App* render_ = nullptr;
    std::vector<std::pair<CLI::App*, colour::Operation>> processing_;
};

} // namespace

ParseResult parseCommandLine(int argc, char** argv)
{
    // A fresh CommandLine on each call; the parsed Options come back by value in the result.
    return CommandLine().parse(argc, argv);
}

} // namespace tonsa
