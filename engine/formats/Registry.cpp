// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/formats/Formats.h"

#include "engine/bmp/BmpFormat.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "engine/gif/GifFormat.h"
#include "engine/png/PngFormat.h"
#include "engine/tiff/TiffFormat.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace formats {

// The array is built on the first call and lives as long as the program, so the returned span
// stays valid; recognise tries the formats in this order and takes the first that accepts.
std::span<const fileformat::FileFormat* const> all()
{
    // One line per format.
    static const std::array kFormats = {
        &bmp::format(),
        &png::format(),
        &tiffile::format(),
        &gif::format(),
    };
    return kFormats;
}

std::vector<fileformat::Library> libraries()
{
    // This vector is named all and hides the function all(), which is why the loop calls
    // formats::all() qualified.
    std::vector<fileformat::Library> all;
    for (const fileformat::FileFormat* format : formats::all()) {
        if (format->libraries == nullptr)
            continue;
        // A library that several formats share is kept once, where the first format names it; a
        // later entry with the same name is dropped even if its version differs.
        for (fileformat::Library& library : format->libraries()) {
            const auto same = [&](const fileformat::Library& l) { return l.name == library.name; };
            if (std::find_if(all.begin(), all.end(), same) == all.end())
                all.push_back(std::move(library));
        }
    }
    return all;
}

const fileformat::FileFormat* recognise(std::span<const std::uint8_t> head)
{
    for (const fileformat::FileFormat* format : all())
        if (format->recognises(head))
            return format;
    return nullptr;
}

const fileformat::FileFormat* recogniseFile(const std::string& path)
{
    struct stat st {};
    const graphics::fileio::FileDescriptor fd = graphics::openRegularFile(path, st);
    std::array<std::uint8_t, fileformat::kHeadBytes> head{};
    // pread at offset 0 leaves the descriptor's position alone; a file shorter than kHeadBytes
    // gives fewer bytes (0 for an empty one), and recognise is given only those.
    const ssize_t got = ::pread(fd.get(), head.data(), head.size(), 0);
    if (got < 0)
        throw graphics::EFOpenError(path, errno);
    return recognise(std::span<const std::uint8_t>(head.data(), static_cast<std::size_t>(got)));
}

} // namespace formats
