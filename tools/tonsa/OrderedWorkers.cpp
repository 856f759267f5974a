/*
 * Runs jobs on a fixed pool of threads that share one mutex. submit queues an index, a worker pops
 * it and runs work_ outside the lock, then stores the outcome in that index's slot of results_,
 * and take blocks the main thread until that slot fills. The slots are sized to count at
 * construction, so every index must be below count.
 */
#include "tools/tonsa/OrderedWorkers.h"

#include <chrono>
#include <utility>

namespace tonsa {

OrderedWorkers::OrderedWorkers(unsigned threads, std::size_t count, std::function<FileOutcome(std::size_t)> work)
    : work_(std::move(work)), results_(count)
{
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { workerLoop(); });
}

OrderedWorkers::~OrderedWorkers()
{
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void OrderedWorkers::submit(std::size_t index)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(index);
    }
    jobReady_.notify_one();
}

FileOutcome OrderedWorkers::take(std::size_t index, const std::function<void()>& tick)
{
    std::unique_lock lock(mutex_);
    while (!results_[index]) {
        // Gives up every 100 ms while the slot is still empty; the lock is dropped around tick so
        // workers can store outcomes meanwhile.
        if (!resultReady_.wait_for(lock, std::chrono::milliseconds(100), [&] { return results_[index].has_value(); })) {
            lock.unlock();
            tick();
            lock.lock();
        }
    }
    FileOutcome outcome = std::move(*results_[index]);
    results_[index].reset();
    return outcome;
}

void OrderedWorkers::workerLoop()
{
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(mutex_);
            jobReady_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            // A worker returns only once the queue is empty, so destruction still runs every job
            // already submitted.
            if (queue_.empty())
                return; // closing, nothing left
            index = queue_.front();
            queue_.pop_front();
        }
        FileOutcome outcome = work_(index);
        {
            std::lock_guard lock(mutex_);
            results_[index] = std::move(outcome);
        }
        resultReady_.notify_all();
    }
}

} // namespace tonsa
