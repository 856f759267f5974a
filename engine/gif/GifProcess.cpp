// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gif/GifProcess.h"

#include "engine/colour/ChannelRule.h"
#include "engine/gif/GifFrames.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace gif {

namespace {

// Decodes every frame, on up to four threads (frames are independent), and
// rethrows the first refusal.
void checkFrames(const GifFile& file)
{
    // At most four threads and never more than there are frames. hardware_concurrency may report
    // 0, which the max raises to 1. With 8 cores and 2 frames this gives 2 threads; with no frames
    // it gives 0, so only the caller's own pass runs, and it finds nothing.
    const std::size_t threads =
        std::min<std::size_t>(file.frames.size(), std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::atomic<std::size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            // Each post-increment gives one frame index to exactly one thread, and a thread stops
            // once the index reaches the frame count.
            for (std::size_t f; (f = next++) < file.frames.size();)
                decodeFrame(file, file.frames[f], [](std::uint32_t, std::span<const std::uint8_t>) {});
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            // Moving the counter past the end stops every thread at its next fetch, though a frame
            // already being decoded still finishes.
            next = file.frames.size();
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    // Read only after every join, so no worker can still be writing to failure.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

bool processGif(GifFile& file, const colour::Rule& rule)
{
    const colour::ChannelRule channels(rule, 8);
    // Every table's new entries first, so that a refusal changes nothing.
    std::vector<std::vector<std::uint8_t>> updated(file.tables.size());
    // Rule results go into updated, a copy of each table, so the file's bytes stay as they were
    // until every table and frame has passed.
    for (std::size_t t = 0; t < file.tables.size(); ++t) {
        const ColourTable& table = file.tables[t];
        const std::uint8_t* entries = file.bytes.data() + table.offset;
        updated[t].assign(entries, entries + table.entries * 3);
        for (std::size_t i = 0; i < table.entries; ++i) {
            unsigned rgb[3] = {entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]};
            channels.apply(rgb, 3);
            for (std::size_t c = 0; c < 3; ++c)
                updated[t][3 * i + c] = static_cast<std::uint8_t>(rgb[c]);
        }
    }
    // Frames are checked against the original tables. Entry counts do not change, so the index
    // check also holds for the new entries.
    checkFrames(file);
    bool changed = false;
    for (std::size_t t = 0; t < file.tables.size(); ++t) {
        const auto at = file.bytes.begin() + std::ptrdiff_t(file.tables[t].offset);
        // Once changed is true the comparison is skipped, but every table is still copied.
        changed = changed || !std::equal(updated[t].begin(), updated[t].end(), at);
        std::copy(updated[t].begin(), updated[t].end(), at);
    }
    return changed;
}

std::uint64_t changedPixels(const GifFile& before, const GifFile& after)
{
    std::uint64_t changed = 0;
    for (const Frame& frame : after.frames) {
        const ColourTable& table = after.tables[frame.table];
        // Entries are compared at the same byte offsets in both files, which relies on before and
        // after sharing one layout.
        std::vector<bool> entryChanged(table.entries);
        bool any = false;
        for (std::size_t i = 0; i < table.entries; ++i) {
            const std::size_t at = table.offset + 3 * i;
            entryChanged[i] =
                !std::equal(after.bytes.begin() + std::ptrdiff_t(at), after.bytes.begin() + std::ptrdiff_t(at + 3),
                            before.bytes.begin() + std::ptrdiff_t(at));
            any = any || entryChanged[i];
        }
        if (!any)
            continue;
        // Processing leaves indices unchanged, so decoding after finds the same indices as before.
        // For example, a row [0, 3, 3] where entry 3 changed and the transparent index is 0 adds
        // 2.
        decodeFrame(after, frame, [&](std::uint32_t, std::span<const std::uint8_t> indices) {
            for (std::uint8_t index : indices)
                changed += int(index) != frame.transparentIndex && entryChanged[index] ? 1 : 0;
        });
    }
    return changed;
}

} // namespace gif
