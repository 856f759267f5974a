#pragma once
// The tool's output: the run's log on stdout (coloured on a terminal), messages
// on stderr, and a progress bar on stderr for long runs on a terminal.
// Main thread only.

#include "engine/batch/BatchLog.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace tonsa {

class Console {
  public:
    Console();

    bool stdinIsTerminal() const { return stdinTerminal_; }

    void log(const batch::LogLine& line);
    // A message on stderr, prefixed "tonsa: ".
    void error(const std::string& message);

    // done of total files finished. The bar appears once a run has lasted a
    // second, and only when stderr is a terminal.
    void progress(std::size_t done, std::size_t total);
    void endProgress();

  private:
    void clearBar();
    void drawBar();

    bool stdinTerminal_ = false;
    bool colourLog_ = false;
    bool barPossible_ = false;
    bool barShown_ = false;
    std::size_t barDone_ = 0;
    std::size_t barTotal_ = 0;
    std::size_t drawnDone_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

} // namespace tonsa
