// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The tool's output: the run's log on stdout (coloured on a terminal), messages
// on stderr, and a progress bar on stderr for long runs on a terminal.
// Main thread only.

#include "engine/batch/BatchLog.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace tonsa {

class Console {
  public:
    Console();

    bool stdinIsTerminal() const { return stdinTerminal_; }

    // Quiet: the log shows error lines only, each after the folder line of
    // its folder; no progress bar. Messages on stderr stay.
    void setQuiet(bool quiet) { quiet_ = quiet; }

    void log(const batch::LogLine& line);
    // A folder line: in a quiet log held back until an error line needs it.
    void logFolder(const batch::LogLine& line);
    // A message on stderr, prefixed "tonsa: ", control characters escaped.
    void error(const std::string& message);
    // A note on stderr (counts, hints); left out when quiet.
    void note(const std::string& message);

    // done of total files finished. The bar appears once a run has lasted a
    // second, and only when stderr is a terminal.
    void progress(std::size_t done, std::size_t total);
    void endProgress();

    // False once a line of the log could not be written whole (a full disk,
    // a closed pipe): the run must then not report success.
    bool logWritten();

  private:
    void clearBar();
    void drawBar();
    void write(const batch::LogLine& line);

    bool stdinTerminal_ = false;
    bool colourLog_ = false;
    bool barPossible_ = false;
    bool barShown_ = false;
    bool quiet_ = false;
    bool logLost_ = false;
    std::optional<batch::LogLine> heldFolder_;
    std::size_t barDone_ = 0;
    std::size_t barTotal_ = 0;
    std::size_t drawnDone_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

} // namespace tonsa
