#include "engine/gif/GifProcess.h"

#include "engine/gif/GifFrames.h"

#include <vector>

namespace gif {

ProcessResult processGif(GifFile& file, const ColourFunction& operation, bool countChanges)
{
    // Every table's new entries first, so that a refusal changes nothing.
    std::vector<std::vector<std::uint8_t>> updated(file.tables.size());
    std::vector<std::vector<bool>> changedEntries(file.tables.size());
    ProcessResult result;
    for (std::size_t t = 0; t < file.tables.size(); ++t) {
        const ColourTable& table = file.tables[t];
        const std::uint8_t* entries = file.bytes.data() + table.offset;
        updated[t].assign(entries, entries + table.entries * 3);
        changedEntries[t].assign(table.entries, false);
        for (std::size_t i = 0; i < table.entries; ++i) {
            unsigned rgb[3] = {entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]};
            operation(rgb);
            for (std::size_t c = 0; c < 3; ++c) {
                const auto value = static_cast<std::uint8_t>(rgb[c]);
                changedEntries[t][i] = changedEntries[t][i] || value != entries[3 * i + c];
                updated[t][3 * i + c] = value;
            }
            result.changed = result.changed || changedEntries[t][i];
        }
    }
    for (const Frame& frame : file.frames) {
        const std::vector<bool>& changed = changedEntries[frame.table];
        decodeFrame(file, frame, [&](std::uint32_t, std::span<const std::uint8_t> indices) {
            if (!countChanges)
                return;
            for (std::uint8_t index : indices)
                result.changedPixels += int(index) != frame.transparentIndex && changed[index] ? 1 : 0;
        });
    }
    for (std::size_t t = 0; t < file.tables.size(); ++t)
        std::copy(updated[t].begin(), updated[t].end(), file.bytes.begin() + std::ptrdiff_t(file.tables[t].offset));
    return result;
}

} // namespace gif
