// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/CommitPipeline.h"

#include "tools/tonsa/GroupCommit.h"

#include <chrono>
#include <utility>

#include <unistd.h>

namespace tonsa {

namespace {

// Closes that free blocks overlap in the file system: four threads made a run
// over 300 replaced files about 40% faster than one here.
constexpr int kReleasers = 4;

} // namespace

// results_ and done_ get one slot per job index, so threads fill slots without resizing; the
// threads are the members declared last, so everything else exists before they start.
CommitPipeline::CommitPipeline(unsigned threads, std::size_t count, std::function<FileOutcome(std::size_t)> work,
                               GroupBounds bounds)
    : work_(std::move(work)), bounds_(bounds), results_(count), done_(count)
{
    for (unsigned i = 0; i < threads; ++i)
        workers_.emplace_back([this] { workerLoop(); });
    committer_ = std::thread([this] { committerLoop(); });
    for (int i = 0; i < kReleasers; ++i)
        releasers_.emplace_back([this] { releaserLoop(); });
}

// Order matters: closing wakes the workers, which drain the queue before leaving, and the
// committer, which commits what remains; committerDone_ is set only after the committer is joined,
// so no releaser leaves while more files may still arrive to close.
CommitPipeline::~CommitPipeline()
{
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    jobReady_.notify_all();
    resultReady_.notify_all();
    for (std::thread& t : workers_)
        t.join();
    committer_.join();
    {
        std::lock_guard lock(mutex_);
        committerDone_ = true;
    }
    releaseReady_.notify_all();
    for (std::thread& t : releasers_)
        t.join();
}

// queue_ is consumed by the workers, while submitted_ keeps the order the committer commits in.
void CommitPipeline::submit(std::size_t index)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(index);
        submitted_.push_back(index);
    }
    jobReady_.notify_one();
}

bool CommitPipeline::ready(std::size_t index)
{
    std::lock_guard lock(mutex_);
    return done_[index].has_value();
}

FileOutcome CommitPipeline::take(std::size_t index, const std::function<void()>& tick)
{
    std::unique_lock lock(mutex_);
    while (!done_[index]) {
        // The wait is cut into 100 ms slices; tick runs with the lock released, so drawing
        // progress never holds up the workers or the committer.
        if (!committed_.wait_for(lock, std::chrono::milliseconds(100), [&] { return done_[index].has_value(); })) {
            lock.unlock();
            tick();
            lock.lock();
        }
    }
    FileOutcome outcome = std::move(*done_[index]);
    done_[index].reset();
    return outcome;
}

void CommitPipeline::workerLoop()
{
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(mutex_);
            jobReady_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            // When closing, workers still run every queued job and return only once the queue is
            // empty.
            if (queue_.empty())
                return; // closing, nothing left
            index = queue_.front();
            queue_.pop_front();
        }
        // Processing runs unlocked, so several jobs run at once.
        FileOutcome outcome = work_(index);
        {
            std::lock_guard lock(mutex_);
            results_[index] = std::move(outcome);
        }
        resultReady_.notify_all();
    }
}

void CommitPipeline::committerLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // The consecutive finished results from the cursor, within the bounds.
        std::size_t files = 0;
        std::uint64_t bytes = 0;
        bool full = false;
        const auto measure = [&] {
            files = 0;
            bytes = 0;
            full = false;
            // Counting stops at the first unfinished result, so groups keep submission order: with
            // the results at the cursor and the next one ready but not the third, files is 2.
            for (std::size_t at = commitCursor_; at < submitted_.size() && !full; ++at) {
                const std::optional<FileOutcome>& result = results_[submitted_[at]];
                if (!result)
                    break;
                ++files;
                bytes += result->stagedBytes;
                full = files >= bounds_.files || bytes >= bounds_.bytes;
            }
        };
        resultReady_.wait(lock, [&] {
            measure();
            // A group below its bounds is committed only when every submitted job has finished, so
            // a question or the end of the run never leaves results waiting.
            const bool nothingInFlight = commitCursor_ + files == submitted_.size();
            return (files > 0 && (full || nothingInFlight)) || (closing_ && submitted_.size() == commitCursor_);
        });
        // The predicate lets files be 0 only when closing with every submitted job committed.
        if (files == 0)
            return; // closing, everything committed

        std::vector<std::size_t> indices(submitted_.begin() + static_cast<std::ptrdiff_t>(commitCursor_),
                                         submitted_.begin() + static_cast<std::ptrdiff_t>(commitCursor_ + files));
        std::vector<FileOutcome> group;
        group.reserve(files);
        for (std::size_t index : indices) {
            group.push_back(std::move(*results_[index]));
            results_[index].reset();
        }
        commitCursor_ += files;

        // commitGroup runs without the lock, so workers keep processing and the main thread keeps
        // printing; it returns the descriptors of replaced files, which the releasers close.
        lock.unlock();
        std::vector<FileOutcome*> pointers;
        for (FileOutcome& outcome : group)
            pointers.push_back(&outcome);
        std::vector<int> replaced = commitGroup(pointers);
        lock.lock();
        toRelease_.insert(toRelease_.end(), replaced.begin(), replaced.end());
        releaseReady_.notify_all();

        // Outcomes reach done_ only after their group is in place, which is what ready and take
        // wait for.
        for (std::size_t i = 0; i < files; ++i)
            done_[indices[i]] = std::move(group[i]);
        committed_.notify_all();
    }
}

void CommitPipeline::releaserLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        releaseReady_.wait(lock, [this] { return committerDone_ || !toRelease_.empty(); });
        // Closes happen unlocked; a releaser returns only when the list is empty and the committer
        // has finished.
        if (toRelease_.empty())
            return;
        const int fd = toRelease_.back();
        toRelease_.pop_back();
        lock.unlock();
        ::close(fd);
        lock.lock();
    }
}

} // namespace tonsa
