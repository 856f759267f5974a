// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// CCITT Group 4 (T.6) encoding of bilevel strips and tiles, written here for
// speed: libtiff's encoder took two thirds of inverting a scanned A4 page.
// The rows are read 64 pixels at a time and coded from the lists of their
// changing elements. The bytes are exactly libtiff's (its choice of modes,
// its split of long runs, the end-of-facsimile-block and zero padding to a
// byte), so a page changed twice back comes back byte for byte.

#include <cstdint>
#include <span>
#include <vector>

namespace tiffile {

// Encodes `rows` rows of `width` pixels, each (width + 7) / 8 bytes, most
// significant bit first, 1 for black (as libtiff's decoder gives them; bits
// past the width are ignored), with fill order 1 and no Group 4 options.
std::vector<std::uint8_t> encodeGroup4(std::span<const std::uint8_t> data, std::uint32_t width, std::uint32_t rows);

} // namespace tiffile
