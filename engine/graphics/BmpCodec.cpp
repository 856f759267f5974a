// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/BmpCodec.h"

#include "engine/graphics/BmpFileLayout.h"
#include "engine/graphics/BmpFormat.h"
#include "engine/graphics/BmpLayout.h"
#include "engine/graphics/BmpRle.h"
#include "engine/graphics/ColourProfile.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/FileIo.h"
#include "engine/graphics/ReadFile.h"
#include "engine/graphics/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace graphics {

using namespace bmp;

namespace {

// Enough for any headers, masks and palette (the largest is 14 + 124 + 16 + 1024).
constexpr std::size_t kHeadBytes = 64 * 1024;

// Largest embedded colour profile that is examined; real ones are a few KB.
constexpr std::uint64_t kMaxProfileBytes = 4u << 20;

// Stored values are shown as sRGB; a profile that says otherwise makes the
// file one this reader cannot show faithfully.
void checkProfile(std::span<const std::uint8_t> profile)
{
    // Throws whenever profileShowsAsSrgb rejects the profile.
    if (!profileShowsAsSrgb(profile))
        throw EInvalidGraphic();
}

Bitmap allocateFor(const BmpLayout& l)
{
    // withLayout validates the layout, and pixels start at zero, so rows the data does not reach
    // stay zero.
    return Bitmap::withLayout(l.width, l.height, l.format, l.bitsPerPixel, l.masks, l.palette);
}

// Row that the k-th stored row becomes (files store bottom-up unless marked).
int targetRow(const BmpLayout& l, int k)
{
    // For example, at height 4 in bottom-up order, stored row 0 becomes row 3.
    return l.topDown ? k : l.height - 1 - k;
}

// Copies one stride per stored row until dataSize runs out, so short data leaves the last row
// partly filled and later rows zero. File rows and bitmap rows are both padded to 4 bytes, so
// strides match.
void copyRows(const std::uint8_t* data, const BmpLayout& l, Bitmap& b)
{
    const std::size_t stride = b.stride();
    std::size_t left = static_cast<std::size_t>(l.dataSize);
    for (int k = 0; k < l.height && left > 0; ++k) {
        const std::size_t n = std::min(stride, left);
        std::memcpy(b.row(targetRow(l, k)).data(), data, n);
        data += n;
        left -= n;
    }
}

// The bytes around the pixel data, for writing the file back as it was. What
// is too large to hold stays in the file, which the record keeps open.
std::shared_ptr<const BmpFileLayout> readFileLayout(int fd, const std::string& path, const BmpLayout& l,
                                                    const Bitmap& b, const std::vector<std::uint8_t>& head,
                                                    std::uint64_t fileSize)
{
    const std::uint64_t dataEnd = l.dataOffset + l.dataSize;
    // The tail is everything after the pixel data up to the end of the file.
    const std::uint64_t tailSize = fileSize - dataEnd;
    std::shared_ptr<const fileio::FileDescriptor> source;
    // The descriptor is duplicated at most once, with close-on-exec, and only when some part is
    // too large to hold. The record then owns its own copy, independent of fd.
    const auto sourceFile = [&] {
        if (!source) {
            fileio::FileDescriptor copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
            if (!copy.valid())
                throw EFOpenError(path, errno);
            source = std::make_shared<const fileio::FileDescriptor>(std::move(copy));
        }
        return source;
    };
    std::vector<std::uint8_t> before;
    SourceRange beforeRest;
    // Three cases: the bytes before the data already sit in head; they are small enough to read
    // whole from offset 0; or head is kept and the rest stays as a range of the file.
    if (l.dataOffset <= head.size()) {
        before.assign(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(l.dataOffset));
    } else if (l.dataOffset <= kMaxKeptFileBytes) {
        before.resize(static_cast<std::size_t>(l.dataOffset));
        const fileio::Piece piece{before.data(), before.size()};
        if (!fileio::readFullyAt(fd, 0, {&piece, 1}))
            throw EFOpenError(path, errno);
    } else {
        before = head; // every header and the palette
        beforeRest = {sourceFile(), head.size(), l.dataOffset - head.size()};
    }
    std::vector<std::uint8_t> after;
    SourceRange afterRange;
    // A small tail is read into memory; a larger one is kept as a range of the source file.
    if (tailSize <= kMaxKeptFileBytes) {
        after.resize(static_cast<std::size_t>(tailSize));
        const fileio::Piece piece{after.data(), after.size()};
        if (!fileio::readFullyAt(fd, dataEnd, {&piece, 1}))
            throw EFOpenError(path, errno);
    } else {
        afterRange = {sourceFile(), dataEnd, tailSize};
    }
    return keepFileLayout(l, b, before, std::move(beforeRest), std::move(after), std::move(afterRange));
}

// The pieces of the file for bitmap: as its source file was laid out when it
// still fits that layout, otherwise in the bitmap's own format.
std::vector<FilePiece> filePieces(const Bitmap& bitmap, std::vector<std::uint8_t>& head,
                                  std::vector<std::uint8_t>& stream)
{
    // The file's own layout is used only while the bitmap still fits it; otherwise fresh headers
    // are built and rows are written bottom-up, matching the positive height written by
    // encodeBmpHeaders.
    if (const auto& layout = bitmap.fileLayout(); layout && fitsFileLayout(bitmap, *layout))
        return fileLayoutPieces(bitmap, *layout, head, stream);
    head = encodeBmpHeaders(bitmap);
    // Width 0 gives stride 0, so no row pieces are added.
    const int rows = bitmap.stride() == 0 ? 0 : bitmap.height(); // no columns: rows have no bytes
    std::vector<FilePiece> pieces;
    pieces.reserve(static_cast<std::size_t>(rows) + 1);
    pieces.push_back({head});
    for (int y = rows - 1; y >= 0; --y)
        pieces.push_back({bitmap.row(y)});
    return pieces;
}

// Bit16 and Custom 16/32 store masks (bit fields); Bit15 and every other format use plain RGB.
std::uint32_t compressionOf(const Bitmap& b)
{
    const bool fields =
        b.pixelFormat() == PixelFormat::Bit16 || (b.pixelFormat() == PixelFormat::Custom && b.bitsPerPixel() >= 16);
    return fields ? kBitFields : kRgb;
}

} // namespace

Bitmap decodeBmp(std::span<const std::uint8_t> bytes)
{
    // An empty input becomes an empty bitmap whose record writes it back as an empty file.
    if (bytes.empty()) {
        Bitmap empty;
        empty.setFileLayout(emptyFileLayout());
        return empty;
    }
    const BmpLayout l = readBmpLayout(bytes, bytes.size());
    // Profiles larger than 4 MiB are not examined.
    if (l.profileSize != 0 && l.profileSize <= kMaxProfileBytes)
        checkProfile(bytes.subspan(static_cast<std::size_t>(l.profileOffset), static_cast<std::size_t>(l.profileSize)));
    Bitmap b = allocateFor(l);
    const auto data = bytes.subspan(static_cast<std::size_t>(l.dataOffset), static_cast<std::size_t>(l.dataSize));
    RleSkippedPixels skipped;
    if (l.encoding == BmpEncoding::Plain)
        copyRows(data.data(), l, b);
    else
        skipped = decodeRle(data, l.encoding, b);
    // Held in memory already: kept whatever its size.
    const auto after = bytes.subspan(static_cast<std::size_t>(l.dataOffset + l.dataSize));
    b.setFileLayout(withSkippedPixels(
        keepFileLayout(l, b, bytes, {}, std::vector<std::uint8_t>(after.begin(), after.end()), {}), std::move(skipped)));
    return b;
}

Bitmap loadBmpFile(const std::string& path)
{
    struct stat st {};
    // The descriptor closes when this scope ends; any ranges the record keeps use their own
    // duplicate.
    const fileio::FileDescriptor fd = openRegularFile(path, st);
    return loadBmpFile(fd.get(), path);
}

BmpLayout readBmpHeaders(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw EFOpenError(path, errno);
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    // Reads up to 64 KiB of headers. Unlike readCheckedHeaders, the colour profile is not checked
    // here.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kHeadBytes)));
    const fileio::Piece headPiece{head.data(), head.size()};
    if (!fileio::readFullyAt(fd, 0, {&headPiece, 1}))
        throw EFOpenError(path, errno);
    return readBmpLayout(head, fileSize, false);
}

namespace {

std::uint64_t sizeOf(int fd, const std::string& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw EFOpenError(path, errno);
    return static_cast<std::uint64_t>(st.st_size);
}

// The headers of a file that is not empty, read into head (as far as the
// file goes) and checked as for reading its pixels, its colour profile
// included.
BmpLayout readCheckedHeaders(int fd, const std::string& path, std::uint64_t fileSize, std::vector<std::uint8_t>& head)
{
    head.resize(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, kHeadBytes)));
    const fileio::Piece headPiece{head.data(), head.size()};
    if (!fileio::readFullyAt(fd, 0, {&headPiece, 1}))
        throw EFOpenError(path, errno);
    const BmpLayout l = readBmpLayout(head, fileSize);
    // The profile is read from its own offset, since it may lie beyond head.
    if (l.profileSize != 0 && l.profileSize <= kMaxProfileBytes) {
        std::vector<std::uint8_t> profile(static_cast<std::size_t>(l.profileSize));
        const fileio::Piece piece{profile.data(), profile.size()};
        if (!fileio::readFullyAt(fd, l.profileOffset, {&piece, 1}))
            throw EFOpenError(path, errno);
        checkProfile(profile);
    }
    return l;
}

} // namespace

std::optional<BmpRowsFile> openBmpRows(int fd, const std::string& path)
{
    const std::uint64_t fileSize = sizeOf(fd, path);
    // Empty files, RLE data and zero-sized pictures give nullopt, so the caller reads them whole.
    if (fileSize == 0)
        return std::nullopt;
    std::vector<std::uint8_t> head;
    BmpRowsFile file;
    file.layout = readCheckedHeaders(fd, path, fileSize, head);
    const BmpLayout& l = file.layout;
    if (l.encoding != BmpEncoding::Plain || l.width == 0 || l.height == 0)
        return std::nullopt;
    // One row stands for the picture: the record keeps the layout the
    // bitmap takes, which is what the whole picture would take.
    file.row = Bitmap::withLayout(l.width, 1, l.format, l.bitsPerPixel, l.masks, l.palette);
    const std::shared_ptr<const BmpFileLayout> record = readFileLayout(fd, path, l, file.row, head, fileSize);
    if (!record || !paletteInHead(*record))
        return std::nullopt; // written anew by the whole picture's writer
    // The record is copied so its height can be set to the whole picture's, since it was made for
    // one row.
    auto whole = std::make_shared<BmpFileLayout>(*record);
    whole->height = l.height;
    file.record = std::move(whole);
    return file;
}

Bitmap loadBmpFile(int fd, const std::string& path)
{
    const std::uint64_t fileSize = sizeOf(fd, path);
    if (fileSize == 0) {
        // An empty picture, which is written back as the empty file it was.
        Bitmap empty;
        empty.setFileLayout(emptyFileLayout());
        return empty;
    }

    // Headers first; the pixel data then goes straight into the bitmap's rows.
    std::vector<std::uint8_t> head;
    const BmpLayout l = readCheckedHeaders(fd, path, fileSize, head);
    Bitmap b = allocateFor(l);
    // The record is read before the pixels, so its ranges and descriptor are set up while fd is
    // still open.
    b.setFileLayout(readFileLayout(fd, path, l, b, head, fileSize));

    if (l.encoding != BmpEncoding::Plain) {
        // RLE data is read whole into memory, and the pixels it skips are added to the record.
        std::vector<std::uint8_t> stream(static_cast<std::size_t>(l.dataSize));
        const fileio::Piece piece{stream.data(), stream.size()};
        if (!fileio::readFullyAt(fd, l.dataOffset, {&piece, 1}))
            throw EFOpenError(path, errno);
        b.setFileLayout(withSkippedPixels(b.fileLayout(), decodeRle(stream, l.encoding, b)));
        return b;
    }
    // One scattered read places each stored row directly at its target row. For example, at height
    // 3 bottom-up the pieces are rows 2, 1, 0.
    std::vector<fileio::Piece> rows;
    rows.reserve(static_cast<std::size_t>(l.height));
    std::uint64_t left = l.dataSize;
    for (int k = 0; k < l.height && left > 0; ++k) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(b.stride(), left));
        rows.push_back({b.row(targetRow(l, k)).data(), n});
        left -= n;
    }
    if (!fileio::readFullyAt(fd, l.dataOffset, rows))
        throw EFOpenError(path, errno);
    return b;
}

std::vector<std::uint8_t> encodeBmpHeaders(const Bitmap& b)
{
    const int depth = b.bitsPerPixel();
    const std::uint32_t compression = compressionOf(b);
    const BitMasks& masks = b.masks();
    // A 40-byte header with three masks is what every reader knows; an alpha
    // mask needs the 108-byte header, the common one that holds it.
    const bool alpha = compression == kBitFields && masks.alpha != 0;
    // A 40-byte header keeps its three masks after it (12 bytes); the 108-byte header holds all
    // four masks inside itself at offset 40.
    const std::uint32_t infoSize = alpha ? kV4HeaderSize : kInfoHeaderSize;
    const std::size_t maskBytes = (compression == kBitFields && !alpha) ? 12 : 0;

    std::vector<PaletteEntry> palette;
    if (depth <= 8) {
        palette = b.palette();
        // The palette is trimmed to 2^depth entries and never left empty, because a stored count
        // of 0 means a full table.
        palette.resize(std::min<std::size_t>(palette.size(), std::size_t(1) << depth));
        if (palette.empty()) // a count of 0 would mean a full table
            palette.resize(1);
    }
    // For example, an 8-bit bitmap with 256 entries has 14 + 40 + 1024 = 1078 header bytes.
    const std::size_t headerBytes = kFileHeaderSize + infoSize + maskBytes + palette.size() * 4;
    const std::uint64_t fileSize = headerBytes + std::uint64_t(b.dataSize());
    // The file size field holds only 32 bits.
    if (fileSize > 0xFFFFFFFFu)
        throw EOutOfResources();

    std::vector<std::uint8_t> h(headerBytes, 0);
    std::uint8_t* p = h.data();
    p[0] = 'B';
    p[1] = 'M';
    writeU32(p + 2, static_cast<std::uint32_t>(fileSize));
    writeU32(p + 10, static_cast<std::uint32_t>(headerBytes));
    std::uint8_t* info = p + kFileHeaderSize;
    writeU32(info, infoSize);
    writeU32(info + 4, static_cast<std::uint32_t>(b.width()));
    // A positive height means bottom-up rows, matching the order filePieces writes them.
    writeU32(info + 8, static_cast<std::uint32_t>(b.height()));
    writeU16(info + 12, 1);
    writeU16(info + 14, static_cast<std::uint32_t>(depth));
    writeU32(info + 16, compression);
    writeU32(info + 20, static_cast<std::uint32_t>(b.dataSize()));
    // Colours used: the trimmed palette size, or 0 when there is no palette.
    writeU32(info + 32, static_cast<std::uint32_t>(palette.size()));
    if (compression == kBitFields) {
        std::uint8_t* m = info + kInfoHeaderSize;
        writeU32(m, masks.red);
        writeU32(m + 4, masks.green);
        writeU32(m + 8, masks.blue);
        if (alpha) {
            writeU32(m + 12, masks.alpha);
            // The 108-byte header also needs its colour space type, set here to sRGB.
            writeU32(m + 16, kColourSpaceSrgb);
        }
    }
    std::uint8_t* e = info + infoSize + maskBytes;
    for (const PaletteEntry& entry : palette) {
        e[0] = entry.blue;
        e[1] = entry.green;
        e[2] = entry.red;
        e += 4;
    }
    return h;
}

std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap)
{
    std::vector<std::uint8_t> head;
    std::vector<std::uint8_t> stream;
    const auto pieces = filePieces(bitmap, head, stream);
    std::uint64_t total = 0;
    for (const auto& p : pieces)
        total += p.size();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(total));
    // The whole size is reserved once, and huge-page advice is given before any byte is touched.
    adviseHugePages(bytes.data(), bytes.capacity()); // before the first touch
    for (const auto& p : pieces) {
        if (p.range == nullptr) {
            bytes.insert(bytes.end(), p.bytes.begin(), p.bytes.end());
            continue;
        }
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(p.range->size));
        const fileio::Piece piece{bytes.data() + at, static_cast<std::size_t>(p.range->size)};
        // Range pieces are read from the kept source file; a short read throws EReadError.
        if (!fileio::readFullyAt(p.range->file->get(), p.range->offset, {&piece, 1}))
            throw EReadError();
    }
    return bytes;
}

void saveBmpFile(const Bitmap& bitmap, const std::string& path)
{
    std::vector<std::uint8_t> head;
    std::vector<std::uint8_t> stream;
    const auto pieces = filePieces(bitmap, head, stream);
    try {
        // The file is written to a temporary file, synced, moved over the target, and then the
        // folder is synced.
        TempFile temp(path);
        writeFilePieces(pieces, temp);
        temp.sync();
        temp.replaceTarget();
        syncFolder(temp.folder());
    } catch (const EFCreateError&) {
        throw;
    } catch (const std::exception&) {
        throw EFCreateError(path);
    }
}

std::uint64_t writeBmpTo(const Bitmap& bitmap, TempFile& temp)
{
    std::vector<std::uint8_t> head;
    std::vector<std::uint8_t> stream;
    const auto pieces = filePieces(bitmap, head, stream);
    try {
        // Only writes the pieces; syncing and replacing the target are left to the caller. Returns
        // what writeFilePieces returns.
        return writeFilePieces(pieces, temp);
    } catch (const EFCreateError&) {
        throw;
    } catch (const std::exception&) {
        throw EFCreateError(temp.target());
    }
}

} // namespace graphics
