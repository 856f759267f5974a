// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The run's machinery behind the main thread: worker threads process files
// into temporary files, in whatever order they finish; a committer thread takes
// the results in submission order and puts them in place a group at a time
// (GroupCommit.h); the main thread takes each outcome, in the order it asks
// for, once its file is in place, and prints its line.
//
// A group closes when it reaches its bounds in files or bytes (which bound
// the work a crash can lose and the open files), or as soon as nothing more is
// being processed (the run is waiting for an answer, or is at its end), so no
// result waits on a question.

#include "tools/tonsa/FileJob.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tonsa {

struct GroupBounds {
    std::size_t files = 64;
    std::uint64_t bytes = 256u << 20;
};

class CommitPipeline {
  public:
    // work(i) runs on a worker thread and must not throw.
    CommitPipeline(unsigned threads, std::size_t count, std::function<FileOutcome(std::size_t)> work,
                   GroupBounds bounds);
    ~CommitPipeline(); // finishes and commits the jobs already given, then joins

    CommitPipeline(const CommitPipeline&) = delete;
    CommitPipeline& operator=(const CommitPipeline&) = delete;

    // Main thread; indices in increasing order.
    void submit(std::size_t index);

    // Whether job index (submitted) has its outcome in place.
    bool ready(std::size_t index);

    // Waits for job index (submitted) to be in place, calling tick about ten
    // times a second meanwhile. Main thread.
    FileOutcome take(std::size_t index, const std::function<void()>& tick);

  private:
    void workerLoop();
    void committerLoop();
    void releaserLoop();

    std::function<FileOutcome(std::size_t)> work_;
    GroupBounds bounds_;
    std::mutex mutex_;
    std::condition_variable jobReady_;    // workers: a job to run, or closing
    std::condition_variable resultReady_; // committer: a result, or closing
    std::condition_variable committed_;   // main thread: outcomes in place
    std::deque<std::size_t> queue_;
    std::vector<std::size_t> submitted_;              // in submission order
    std::size_t commitCursor_ = 0;                    // into submitted_: the first not yet committed
    std::vector<std::optional<FileOutcome>> results_; // processed, not yet committed
    std::vector<std::optional<FileOutcome>> done_;    // committed, not yet taken
    bool closing_ = false;
    std::vector<int> toRelease_; // replaced files still held open
    bool committerDone_ = false;
    std::condition_variable releaseReady_; // releaser: files to close, or the committer done
    std::vector<std::thread> workers_;
    std::thread committer_;
    std::vector<std::thread> releasers_; // close replaced files, freeing their blocks, beside the rest of the run
};

} // namespace tonsa
