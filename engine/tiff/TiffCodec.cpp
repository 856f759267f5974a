// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/tiff/TiffCodec.h"

#include "engine/graphics/PixelMemory.h"
#include "engine/tiff/Group4.h"
#include "engine/tiff/TiffError.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tiffile {

namespace {

// A file in memory as libtiff's client procedures see it: read-only over the
// picture's bytes, or a growing scratch buffer for an encoder.
struct MemoryFile {
    // The picture's bytes, not owned here; used only when not writable, so they must outlive every
    // read through this file.
    const std::uint8_t* data = nullptr;
    // The scratch file of an encoder; it keeps its length between blocks while size is moved back,
    // so its storage is reused.
    std::vector<std::uint8_t> written;
    bool writable = false;
    // The file's logical end. For a writable file it can be smaller than written.size() after each
    // block is started again.
    std::uint64_t size = 0;
    // A seek may put this past size; reads there return nothing.
    std::uint64_t position = 0;
    // libtiff's last complaint, and whether any came while it mattered.
    std::string message;
    bool complained = false;
    bool watching = false;
};

// Copies from the scratch buffer or from the picture, depending on writable. Returns 0 for a
// negative count or at or past the end, and otherwise as many bytes as are left, up to the count.
tmsize_t readProc(thandle_t handle, void* out, tmsize_t bytes)
{
    auto* f = static_cast<MemoryFile*>(handle);
    const std::uint8_t* base = f->writable ? f->written.data() : f->data;
    if (bytes < 0 || f->position >= f->size)
        return 0;
    const std::uint64_t take = std::min<std::uint64_t>(std::uint64_t(bytes), f->size - f->position);
    std::memcpy(out, base + f->position, std::size_t(take));
    f->position += take;
    return tmsize_t(take);
}

// Refuses any write to a read-only file. Writing beyond written's length grows it, and resize
// zero-fills any gap left by an earlier seek; size only ever grows here.
tmsize_t writeProc(thandle_t handle, void* in, tmsize_t bytes)
{
    auto* f = static_cast<MemoryFile*>(handle);
    if (!f->writable || bytes < 0)
        return -1;
    const std::uint64_t end = f->position + std::uint64_t(bytes);
    if (end > f->written.size())
        f->written.resize(std::size_t(end));
    std::memcpy(f->written.data() + f->position, in, std::size_t(bytes));
    f->position = end;
    f->size = std::max(f->size, end);
    return bytes;
}

// Any whence other than SEEK_CUR and SEEK_END is taken as SEEK_SET, measured from 0.
toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = f->position;
    else if (whence == SEEK_END)
        base = f->size;
    f->position = base + offset;
    return f->position;
}

int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->size;
}

// Only the read-only picture is offered as mapped; returning 0 for the scratch file makes libtiff
// fall back to readProc and writeProc.
int mapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* f = static_cast<MemoryFile*>(handle);
    if (f->writable)
        return 0;
    // libtiff reads a mapped file without writing to it.
    *base = const_cast<std::uint8_t*>(f->data);
    *size = f->size;
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

// Serves as both error and warning handler. The text is cut to 299 characters, and only the latest
// message is kept. Returning 1 tells libtiff the message was handled.
int onMessage(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    auto* f = static_cast<MemoryFile*>(user);
    char text[300];
    std::vsnprintf(text, sizeof text, format, arguments);
    f->message = (module != nullptr && *module != '\0' ? std::string(module) + ": " : std::string()) + text;
    // Messages given while opening or reading the directory are only remembered; only those during
    // a block read mark the file as complained.
    if (f->watching)
        f->complained = true;
    return 1;
}

// f is passed as both the client handle and the handlers' user data, so it must stay at the same
// address for as long as the TIFF is open.
TIFF* openMemory(MemoryFile& f, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, onMessage, &f);
    TIFFOpenOptionsSetWarningHandlerExtR(options, onMessage, &f);
    // libtiff's own allocations (strip arrays, buffers) within the pixel budget.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(graphics::pixelMemoryBudget()));
    TIFF* tif = TIFFClientOpenExt("tonsa", mode, &f, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                                  unmapProc, options);
    TIFFOpenOptionsFree(options);
    return tif;
}

// With no message from libtiff the refusal is the generic cannot-read one; otherwise it carries
// libtiff's last message.
[[noreturn]] void refuseWith(const MemoryFile& f)
{
    if (f.message.empty())
        refuse(graphics::ErrorCode::TiffCannotRead);
    refuse(graphics::ErrorCode::TiffLibrary, {f.message});
}

} // namespace

// Held through a unique_ptr, so the MemoryFile that libtiff keeps as its handle never moves while
// the decoder object itself is moved.
struct BlockDecoder::State {
    MemoryFile file;
    TIFF* tif = nullptr;
    bool tiled = false;
    ~State()
    {
        if (tif != nullptr)
            TIFFCleanup(tif);
    }
};

// Opens the picture, moves to the page's directory and reads back each tag that decides how blocks
// decode. Any disagreement with the page as parsed elsewhere refuses, so the blocks decoded here
// are the ones the page describes.
BlockDecoder::BlockDecoder(std::span<const std::uint8_t> file, const TiffPage& page) : state_(std::make_unique<State>())
{
    MemoryFile& f = state_->file;
    f.data = file.data();
    f.size = file.size();
    // 'c': strips as the file has them (libtiff would otherwise cut a single
    // uncompressed strip into pieces of its own).
    state_->tif = openMemory(f, "rc");
    if (state_->tif == nullptr || !TIFFSetSubDirectory(state_->tif, page.directoryOffset))
        refuseWith(f);
    TIFF* tif = state_->tif;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t depth = 0;
    std::uint16_t samples = 0;
    std::uint16_t scheme = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &depth);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &scheme);
    std::uint16_t photometric = 0;
    std::uint16_t planar = 0;
    std::uint16_t fillOrder = 0;
    std::uint16_t predictor = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    // Stays 1 unless the page has a predictor or libtiff knows the tag.
    if (page.predictor != 1 || TIFFFindField(tif, TIFFTAG_PREDICTOR, TIFF_ANY) != nullptr)
        TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &predictor);
    state_->tiled = TIFFIsTiled(tif) != 0;
    const std::uint32_t blocks = state_->tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    // Separate planes count only with more than one sample, so a one-sample page matches whatever
    // PlanarConfiguration it names.
    bool same = width == page.width && height == page.height && depth == page.bitsPerSample &&
                samples == page.samplesPerPixel && scheme == page.compression && state_->tiled == page.tiled &&
                blocks == page.blocks.size() && photometric == std::uint16_t(page.photometric) &&
                (planar == PLANARCONFIG_SEPARATE && samples > 1) == page.separatePlanes &&
                fillOrder == page.fillOrder && predictor == page.predictor;
    // Every block's offset and byte count must equal the page's, or libtiff would be reading other
    // bytes than the ones mapped or decoded from the page.
    for (std::uint32_t i = 0; same && i < blocks; ++i)
        same = TIFFGetStrileOffset(tif, i) == page.blocks[i].offset &&
               TIFFGetStrileByteCount(tif, i) == page.blocks[i].bytes;
    // A tag libtiff takes otherwise than we do (a count it does not accept, a
    // value it corrects) would make us write data it then reads wrongly.
    if (!same || (state_->tiled ? TIFFTileSize64(tif) != page.blockDecodedBytes(0)
                                : TIFFScanlineSize64(tif) != page.blockRowBytes()))
        refuse(graphics::ErrorCode::TiffLayoutDisagrees);
}

BlockDecoder::~BlockDecoder() = default;

void BlockDecoder::decode(std::size_t i, std::span<std::uint8_t> out)
{
    MemoryFile& f = state_->file;
    // Watching only around the read makes warnings raised by this block fail it. Any message, or a
    // count other than out.size(), refuses; out must therefore be exactly the block's decoded
    // size.
    f.watching = true;
    f.complained = false;
    const tmsize_t got = state_->tiled
                             ? TIFFReadEncodedTile(state_->tif, std::uint32_t(i), out.data(), tmsize_t(out.size()))
                             : TIFFReadEncodedStrip(state_->tif, std::uint32_t(i), out.data(), tmsize_t(out.size()));
    f.watching = false;
    if (got != tmsize_t(out.size()) || f.complained)
        refuseWith(f);
}

struct BlockEncoder::State {
    MemoryFile file;
    TIFF* tif = nullptr;
    bool tiled = false;
    // The scratch file's size right after opening; every encode rewinds size to it.
    std::uint64_t headerBytes = 0;
    // Group 4 as libtiff writes it is encoded by our own coder (Group4.h).
    bool group4 = false;
    std::uint32_t blockWidth = 0;
    ~State()
    {
        if (tif != nullptr)
            TIFFCleanup(tif);
    }
};

// Opens an empty BigTIFF scratch file in the picture's byte order and sets the tags libtiff needs
// to encode the page's blocks. Nothing of the source file's data is copied here, only tag values.
BlockEncoder::BlockEncoder(std::span<const std::uint8_t> file, const Structure& structure, const TiffPage& page)
    : state_(std::make_unique<State>())
{
    MemoryFile& f = state_->file;
    f.writable = true;
    // BigTIFF, so that no block is too large for the scratch file; the byte
    // order decides how 16-bit samples are encoded.
    state_->tif = openMemory(f, structure.order.bigEndian() ? "w8b" : "w8l");
    if (state_->tif == nullptr)
        refuseWith(f);
    state_->headerBytes = f.size;
    state_->tiled = page.tiled;
    TIFF* tif = state_->tif;
    const Directory& directory = structure.images[page.directory];
    const ByteOrder& order = structure.order;
    // Copies the first value of a tag from the source directory only when the directory has it;
    // otherwise libtiff keeps its own default.
    const auto copy = [&](std::uint16_t tag, ttag_t libtiffTag) {
        if (directory.find(tag) != nullptr)
            TIFFSetField(tif, libtiffTag, std::uint32_t(integer(file, order, directory, tag, 0)));
    };
    bool ok =
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width) && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height) &&
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, page.bitsPerSample) &&
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, page.samplesPerPixel) &&
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                     page.photometric == Photometric::Palette ? PHOTOMETRIC_MINISBLACK : int(page.photometric)) &&
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, page.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG) &&
        TIFFSetField(tif, TIFFTAG_FILLORDER, page.fillOrder) &&
        TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression);
    if (ok && page.extraSamples() > 0) {
        // As many extra samples as the page has, all of unspecified kind.
        std::vector<std::uint16_t> kinds(std::size_t(page.extraSamples()), EXTRASAMPLE_UNSPECIFIED);
        ok = TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, std::uint16_t(kinds.size()), kinds.data());
    }
    if (ok && page.predictor != 1)
        ok = TIFFSetField(tif, TIFFTAG_PREDICTOR, page.predictor);
    if (ok && page.tiled)
        ok = TIFFSetField(tif, TIFFTAG_TILEWIDTH, page.blockWidth) &&
             TIFFSetField(tif, TIFFTAG_TILELENGTH, page.blockHeight);
    else if (ok)
        ok = TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, page.blockHeight);
    if (ok && page.compression == compression::CcittFax3)
        copy(tag::T4Options, TIFFTAG_GROUP3OPTIONS);
    if (ok && page.compression == compression::CcittFax4)
        copy(tag::T6Options, TIFFTAG_GROUP4OPTIONS);
    if (!ok)
        refuseWith(f);
    // The own coder is used only for the input encodeGroup4 takes: fill order 1, one bit and one
    // sample per pixel, and T6 options absent or zero.
    state_->group4 = page.compression == compression::CcittFax4 && page.fillOrder == 1 && page.bitsPerSample == 1 &&
                     page.samplesPerPixel == 1 &&
                     (directory.find(tag::T6Options) == nullptr || integer(file, order, directory, tag::T6Options, 0) == 0);
    state_->blockWidth = page.blockWidth;
}

BlockEncoder::~BlockEncoder() = default;

std::vector<std::uint8_t> BlockEncoder::encode(std::size_t i, std::span<std::uint8_t> data)
{
    if (state_->group4) {
        const std::size_t rowBytes = (std::size_t(state_->blockWidth) + 7) / 8;
        // Rows are counted from the data length, e.g. blockWidth 100 gives 13 bytes a row, so 1300
        // bytes are 100 rows; the max keeps a zero width from dividing by zero.
        return encodeGroup4(data, state_->blockWidth, std::uint32_t(data.size() / std::max<std::size_t>(1, rowBytes)));
    }
    MemoryFile& f = state_->file;
    TIFF* tif = state_->tif;
    // Each block starts right after the scratch file's header: nothing of
    // earlier blocks is kept.
    f.size = state_->headerBytes;
    const tmsize_t written = state_->tiled
                                 ? TIFFWriteEncodedTile(tif, std::uint32_t(i), data.data(), tmsize_t(data.size()))
                                 : TIFFWriteEncodedStrip(tif, std::uint32_t(i), data.data(), tmsize_t(data.size()));
    if (written < 0)
        refuseWith(f);
    // The block is taken from where libtiff recorded writing it. Offset and count are checked
    // against the scratch file's size before copying, and a failure is refused as an encoding
    // error.
    const std::uint64_t offset = TIFFGetStrileOffset(tif, std::uint32_t(i));
    const std::uint64_t bytes = TIFFGetStrileByteCount(tif, std::uint32_t(i));
    if (offset > f.size || bytes > f.size - offset)
        refuse(graphics::ErrorCode::TiffCannotEncode);
    return {f.written.begin() + std::ptrdiff_t(offset), f.written.begin() + std::ptrdiff_t(offset + bytes)};
}

} // namespace tiffile
