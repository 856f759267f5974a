#pragma once
// A fixed set of worker threads that run jobs given by index, and hand the
// results back to the main thread in whatever order it asks for them.

#include "tools/tonsa/FileJob.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tonsa {

class OrderedWorkers {
  public:
    // work(i) runs on a worker thread and must not throw.
    OrderedWorkers(unsigned threads, std::size_t count, std::function<FileOutcome(std::size_t)> work);
    ~OrderedWorkers(); // finishes the jobs already given, then joins

    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;

    void submit(std::size_t index);

    // Waits for job index (which must have been submitted), calling tick about
    // ten times a second meanwhile. Main thread.
    FileOutcome take(std::size_t index, const std::function<void()>& tick);

  private:
    void workerLoop();

    std::function<FileOutcome(std::size_t)> work_;
    std::mutex mutex_;
    std::condition_variable jobReady_;
    std::condition_variable resultReady_;
    std::deque<std::size_t> queue_;
    std::vector<std::optional<FileOutcome>> results_;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

} // namespace tonsa
