// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/Console.h"

#include "tools/tonsa/LogEscape.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

namespace tonsa {

namespace {

constexpr auto kBarDelay = std::chrono::seconds(1);
constexpr auto kBarInterval = std::chrono::milliseconds(100);
constexpr std::size_t kBarWidth = 30;

// Colour is off when NO_COLOR is set to anything non-empty or TERM is dumb.
bool wantsColour()
{
    const char* noColour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return (noColour == nullptr || *noColour == '\0') && !(term != nullptr && std::string_view(term) == "dumb");
}

} // namespace

// Each stream is checked on its own: answers need a terminal on standard input, colour one on
// standard output, and the bar one on standard error.
Console::Console()
    : stdinTerminal_(isatty(STDIN_FILENO) == 1), colourLog_(isatty(STDOUT_FILENO) == 1 && wantsColour()),
      barPossible_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now())
{
}

void Console::log(const batch::LogLine& line)
{
    // In quiet mode only error lines pass, each preceded by the folder line held back, so an error
    // still shows under its folder.
    if (quiet_) {
        if (line.style != batch::LineStyle::Error)
            return;
        if (heldFolder_) {
            write(*heldFolder_);
            heldFolder_.reset();
        }
    }
    write(line);
}

void Console::logFolder(const batch::LogLine& line)
{
    if (quiet_)
        heldFolder_ = line;
    else
        write(line);
}

void Console::write(const batch::LogLine& line)
{
    // The bar is wiped before the line and drawn again after it, so it stays below the log.
    clearBar();
    const char* on = "";
    const char* off = "";
    if (colourLog_ && line.style == batch::LineStyle::Notice) {
        on = "\x1b[33m"; // yellow, like a tooltip's background
        off = "\x1b[0m";
    } else if (colourLog_ && line.style == batch::LineStyle::Error) {
        on = "\x1b[1;31m"; // bold red
        off = "\x1b[0m";
    }
    // A failed print or flush is remembered, and logWritten then reports the log as lost.
    if (std::fprintf(stdout, "%s%s%s\n", on, line.text.c_str(), off) < 0 || std::fflush(stdout) != 0)
        logLost_ = true;
    if (barShown_)
        drawBar();
}

bool Console::logWritten()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        logLost_ = true;
    return !logLost_;
}

void Console::error(const std::string& message)
{
    clearBar();
    std::fprintf(stderr, "tonsa: %s\n", escapeForLog(message).c_str());
    std::fflush(stderr);
}

void Console::note(const std::string& message)
{
    if (!quiet_)
        error(message);
}

void Console::progress(std::size_t done, std::size_t total)
{
    barDone_ = done;
    barTotal_ = total;
    if (!barPossible_ || quiet_ || total == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < kBarDelay)
        return;
    // Nothing shows in the first second; after that a redraw waits 100 ms unless the count reached
    // the total, and is skipped while the count is unchanged.
    if (barShown_ && ((now - lastDraw_ < kBarInterval && done != total) || done == drawnDone_))
        return;
    drawBar();
}

void Console::drawBar()
{
    // Example: 7 of 20 done gives 7 * 30 / 20 = 10 marks followed by 20 dots.
    const std::size_t filled = barDone_ * kBarWidth / barTotal_;
    std::string bar(filled, '#');
    bar.append(kBarWidth - filled, '.');
    std::fprintf(stderr, "\r[%s] %zu/%zu\x1b[K", bar.c_str(), barDone_, barTotal_);
    std::fflush(stderr);
    barShown_ = true;
    drawnDone_ = barDone_;
    lastDraw_ = std::chrono::steady_clock::now();
}

void Console::endProgress()
{
    clearBar();
    barShown_ = false;
}

void Console::clearBar()
{
    if (!barShown_)
        return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
}

} // namespace tonsa
