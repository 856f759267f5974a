// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/png/PngDeflate.h"

#include "engine/png/LiteralDeflate.h"

#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zlib.h>

#include <memory>
#include <new>
#include <vector>

namespace png {

namespace {

// Deflate distances reach back at most 32 KiB, so only that much of a dictionary can ever be
// matched against.
constexpr std::size_t kWindow = 32768; // deflate looks back at most this far

// Window bits of -15 make zlib write raw deflate with no zlib header or Adler-32. The segment ends
// with a sync flush, so it stops on a byte boundary, or with Z_FINISH when last. Every zlib
// failure is thrown as std::bad_alloc.
graphics::PixelBytes deflateWithZlib(int level, int strategy, std::span<const std::uint8_t> data,
                                     std::span<const std::uint8_t> dictionary, bool last)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK)
        throw std::bad_alloc();
    // deflateEnd runs on every exit, thrown or returned, so zlib's state is always released.
    const std::unique_ptr<z_stream, int (*)(z_streamp)> guard(&z, deflateEnd);
    if (!dictionary.empty()) {
        // Only the tail is set. For example, a 100000-byte dictionary gives its last 32768 bytes.
        const std::span<const std::uint8_t> recent = dictionary.last(std::min(dictionary.size(), kWindow));
        if (deflateSetDictionary(&z, recent.data(), static_cast<uInt>(recent.size())) != Z_OK)
            throw std::bad_alloc();
    }
    // The 64 bytes leave room beyond deflateBound's estimate, which assumes a single call with
    // Z_FINISH, for the flush marker.
    graphics::PixelBytes out(deflateBound(&z, static_cast<uLong>(data.size())) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.next_out = out.data();
    // zlib counts in 32 bits: the data goes in pieces below 1 GiB.
    std::size_t left = data.size();
    for (;;) {
        // For example, 2.5 GiB goes in as 1 GiB, 1 GiB and 0.5 GiB, and only the last piece gets
        // the flush. Empty data makes one call with a zero piece, which still flushes or finishes.
        const auto piece = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        z.avail_in = piece;
        left -= piece;
        const bool end = left == 0;
        z.avail_out =
            static_cast<uInt>(std::min<std::size_t>(out.size() - std::size_t(z.next_out - out.data()), 1u << 30));
        const int result = deflate(&z, !end ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH));
        // Input left over means the output buffer filled before the piece was consumed, and that
        // is refused like an error.
        if (result == Z_STREAM_ERROR || z.avail_in != 0 || (end && last && result != Z_STREAM_END))
            throw std::bad_alloc();
        if (end)
            break;
    }
    out.resize(std::size_t(z.next_out - out.data()));
    return out;
}

// igzip level 1 needs a level buffer of ISAL_DEF_LVL1_DEFAULT bytes. No dictionary is given, and
// IGZIP_DEFLATE makes it write raw deflate. The output gets an eighth plus 1024 bytes of margin
// over the input.
graphics::PixelBytes deflateWithIgzip(std::span<const std::uint8_t> data, bool last)
{
    std::vector<std::uint8_t> levelBuffer(ISAL_DEF_LVL1_DEFAULT);
    auto stream = std::make_unique<isal_zstream>();
    isal_deflate_init(stream.get());
    stream->level = 1;
    stream->level_buf = levelBuffer.data();
    stream->level_buf_size = static_cast<std::uint32_t>(levelBuffer.size());
    stream->gzip_flag = IGZIP_DEFLATE;
    graphics::PixelBytes out(data.size() + data.size() / 8 + 1024);
    stream->next_out = out.data();
    std::size_t left = data.size();
    const std::uint8_t* next = data.data();
    do {
        const auto piece = static_cast<std::uint32_t>(std::min<std::size_t>(left, 1u << 30));
        stream->next_in = const_cast<std::uint8_t*>(next);
        stream->avail_in = piece;
        next += piece;
        left -= piece;
        // Only the final piece of the last segment closes the stream. The final piece of any other
        // segment is sync-flushed, so the segment ends byte-aligned.
        stream->end_of_stream = left == 0 && last ? 1 : 0;
        stream->flush = left == 0 && !last ? SYNC_FLUSH : NO_FLUSH;
        stream->avail_out = static_cast<std::uint32_t>(
            std::min<std::size_t>(out.size() - std::size_t(stream->next_out - out.data()), 1u << 30));
        if (isal_deflate(stream.get()) != COMP_OK || stream->avail_in != 0)
            throw std::bad_alloc();
    } while (left > 0);
    // After the last piece the encoder must be in ZSTATE_END if the stream was closed, or in
    // ZSTATE_NEW_HDR after a sync flush. Any other state is refused as unfinished output.
    const isal_zstate_state done = last ? ZSTATE_END : ZSTATE_NEW_HDR;
    if (stream->internal_state.state != done)
        throw std::bad_alloc();
    out.resize(std::size_t(stream->next_out - out.data()));
    return out;
}

} // namespace

bool looksBack(DeflateMethod method)
{
    // Only these two pass the dictionary on to zlib. RunLength, Literals and Fast ignore it.
    return method == DeflateMethod::Matching || method == DeflateMethod::Strongest;
}

graphics::PixelBytes deflateSegment(DeflateMethod method, std::span<const std::uint8_t> data,
                                    std::span<const std::uint8_t> dictionary, bool last)
{
    switch (method) {
    case DeflateMethod::RunLength:
        // Z_RLE matches only at distance one, so it is given no dictionary.
        return deflateWithZlib(1, Z_RLE, data, {}, last);
    case DeflateMethod::Literals:
        return deflateLiterals(data, last);
    case DeflateMethod::Matching:
        return deflateWithZlib(6, Z_DEFAULT_STRATEGY, data, dictionary, last);
    case DeflateMethod::Fast:
        return deflateWithIgzip(data, last);
    case DeflateMethod::Strongest:
        return deflateWithZlib(9, Z_DEFAULT_STRATEGY, data, dictionary, last);
    }
    // Reached only for a value outside the enumerators.
    throw std::bad_alloc();
}

graphics::PixelBytes deflateWhole(std::span<const std::uint8_t> data, int level)
{
    // libdeflate returns null for a level it does not accept, and that null is thrown below.
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    if (compressor == nullptr)
        throw std::bad_alloc();
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> guard(compressor,
                                                                                         libdeflate_free_compressor);
    graphics::PixelBytes out(libdeflate_deflate_compress_bound(compressor, data.size()));
    // A size of zero means the stream did not fit. The buffer is sized by libdeflate's own bound,
    // and the result is one final stream with no flush points.
    const std::size_t size = libdeflate_deflate_compress(compressor, data.data(), data.size(), out.data(), out.size());
    if (size == 0)
        throw std::bad_alloc();
    out.resize(size);
    return out;
}

} // namespace png
