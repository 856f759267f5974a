// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// libtiff, for what it does best: decoding a strip or tile of any of its
// compressions, and encoding one again with the same compression settings.
// The file itself is never written by libtiff (TiffWriter.h keeps every byte
// outside the image data); an encoder writes into a scratch file in memory
// from which the encoded block is taken.
//
// One object is used by one thread at a time; several may work on one file at
// once (libtiff keeps no shared state for them).

#include "engine/tiff/TiffPage.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tiffile {

// Reads the blocks of one picture of a file held in memory.
class BlockDecoder {
  public:
    // Opens the file with libtiff at the picture's directory and checks that
    // libtiff reads the page as we do. Throws graphics::EInvalidGraphic.
    BlockDecoder(std::span<const std::uint8_t> file, const TiffPage& page);
    ~BlockDecoder();
    BlockDecoder(const BlockDecoder&) = delete;
    BlockDecoder& operator=(const BlockDecoder&) = delete;

    // Decodes block i into out (page.blockDecodedBytes(i) bytes; 16-bit
    // samples in this machine's byte order). A block libtiff reports as
    // damaged, even where it would go on with a guess, is refused.
    void decode(std::size_t i, std::span<std::uint8_t> out);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Encodes blocks of one picture as the file has them: compression, predictor,
// fill order, fax options, byte order.
class BlockEncoder {
  public:
    BlockEncoder(std::span<const std::uint8_t> file, const Structure& structure, const TiffPage& page);
    ~BlockEncoder();
    BlockEncoder(const BlockEncoder&) = delete;
    BlockEncoder& operator=(const BlockEncoder&) = delete;

    // Encodes block i from data (decoded as BlockDecoder gives it; libtiff
    // may change it, e.g. swap its bytes). Throws graphics::EInvalidGraphic.
    std::vector<std::uint8_t> encode(std::size_t i, std::span<std::uint8_t> data);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tiffile
