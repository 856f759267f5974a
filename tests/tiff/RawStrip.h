// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The encoded bytes of a file's first strip as libtiff stored them, for
// holding our encoders against libtiff's.

#include <tiffio.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tifftest {

// Closes `written` (a file libtiff has just encoded one strip into), opens it
// again and returns strip 0's bytes.
inline std::vector<std::uint8_t> closeAndReadRawStrip(TIFF* written, const std::string& path)
{
    TIFFClose(written);
    TIFF* in = TIFFOpen(path.c_str(), "r");
    std::vector<std::uint8_t> raw(std::size_t(TIFFGetStrileByteCount(in, 0)));
    TIFFReadRawStrip(in, 0, raw.data(), tmsize_t(raw.size()));
    TIFFClose(in);
    return raw;
}

} // namespace tifftest
