// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The log of a batch run as it is printed: each entry's folder line (where its
// folder changes) and then its file's line, strictly in input order, each file
// line once its file is in place; the progress bar while nothing is asked.
// Main thread only.

#include "tools/tonsa/CommitPipeline.h"
#include "tools/tonsa/Console.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tonsa {

// The folder line of each entry whose folder differs from the one before it
// (full folders, also for paths given relative).
std::vector<std::optional<batch::LogLine>> folderLinesOf(const std::vector<std::string>& files);

class RunLog {
  public:
    // showProgress: the bar counts the files submitted so far against `expected`.
    RunLog(Console& console, CommitPipeline& pipeline, std::vector<std::optional<batch::LogLine>> folderLines,
           bool showProgress);

    // Entry i's file went to the pipeline; its line waits for its outcome.
    void submitted(std::size_t i);
    // The number of files the bar counts towards.
    void expect(std::size_t files) { expected_ = files; }

    // Writes the lines of every entry before `end`, waiting for their outcomes.
    void printUpTo(std::size_t end);
    // Writes the lines whose files are in place already, without waiting.
    void printReady(std::size_t end);
    // Entry i's folder line now, ahead of its file line (before a question
    // about it); only when everything before it is out.
    void printFolderOf(std::size_t i);
    bool hasFolderLine(std::size_t i) const { return folderLines_[i].has_value(); }

    std::size_t printed() const { return printed_; }
    // Of the files whose lines are out: all, those that failed, and those left
    // unchanged (counted apart from the files processed).
    std::size_t finished() const { return finished_; }
    std::size_t failures() const { return failures_; }
    std::size_t unchanged() const { return unchanged_; }

  private:
    void printEntry(std::size_t i);
    void tick();

    Console& console_;
    CommitPipeline& pipeline_;
    std::vector<std::optional<batch::LogLine>> folderLines_;
    std::vector<bool> submitted_;
    bool showProgress_;
    std::size_t printed_ = 0;  // entries whose lines are out
    std::size_t finished_ = 0; // submitted files whose outcome is out
    std::size_t expected_ = 0;
    std::size_t failures_ = 0;
    std::size_t unchanged_ = 0;
};

} // namespace tonsa
