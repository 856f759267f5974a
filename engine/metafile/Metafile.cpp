// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/Metafile.h"

#include "engine/graphics/ReadFile.h"
#include "engine/metafile/EmfHeader.h"
#include "engine/metafile/MetafileError.h"
#include "engine/metafile/WmfHeader.h"

#include <cstdlib>

namespace metafile {

namespace {

constexpr int kScreenPixelsPerInch = 96;
constexpr int kHundredthMmPerInch = 2540;

void checkSize(std::int64_t extent)
{
    // A frame drawn backwards has no picture the old platform could size.
    if (extent < 0)
        throwInvalidMetafile();
}

} // namespace

// Adds half of |c| to |n| before the integer division, then takes the sign from n and c:
// mulDiv(-5, 1, 2) gives (5 + 1) / 2 = 3, so -3.
int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c)
{
    const std::int64_t n = a * b;
    const std::int64_t q = (std::llabs(n) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

MetafileKind kindOfMetafile(std::span<const std::uint8_t> head)
{
    return looksLikeEmf(head) ? MetafileKind::Enhanced : MetafileKind::Windows;
}

Metafile Metafile::fromBytes(std::vector<std::uint8_t> bytes, MetafileKind kind)
{
    Metafile m;
    m.kind_ = kind;
    std::int64_t w = 0;
    std::int64_t h = 0;
    if (kind == MetafileKind::Enhanced) {
        const EmfHeader header = readEmfHeader(bytes);
        // The edges are widened to 64 bits before subtracting, so two extreme 32-bit edges cannot
        // overflow.
        w = std::int64_t(header.frame.right) - header.frame.left;
        h = std::int64_t(header.frame.bottom) - header.frame.top;
        checkSize(w);
        checkSize(h);
        // The frame is in hundredths of a millimetre, 2540 to the inch: a frame 25400 wide gives
        // 25400 * 96 / 2540 = 960 pixels.
        m.width_ = mulDiv(w, kScreenPixelsPerInch, kHundredthMmPerInch);
        m.height_ = mulDiv(h, kScreenPixelsPerInch, kHundredthMmPerInch);
    } else {
        const WmfHeader header = readWmfHeader(bytes);
        w = std::int64_t(header.right) - header.left;
        h = std::int64_t(header.bottom) - header.top;
        checkSize(w);
        checkSize(h);
        // The placeable box is in the file's own units, scaled by the header's units per inch: a
        // width of 2880 at 1440 units per inch gives 192 pixels.
        m.width_ = mulDiv(w, kScreenPixelsPerInch, header.unitsPerInch);
        m.height_ = mulDiv(h, kScreenPixelsPerInch, header.unitsPerInch);
    }
    m.bytes_ = std::move(bytes);
    return m;
}

Metafile Metafile::loadFile(const std::string& path, MetafileKind kind)
{
    // Enough for either header record and the description text after it.
    constexpr std::size_t kHeadBytes = 64 * 1024;
    // The check sees only the first kHeadBytes and throws on a bad head, before the rest of the
    // file is read.
    const auto checkHead = [kind](std::span<const std::uint8_t> head) {
        if (kind == MetafileKind::Enhanced)
            (void)readEmfHeader(head);
        else
            checkWmfStart(head);
    };
    return fromBytes(graphics::readCheckedFile(path, kHeadBytes, checkHead, kMaxFileBytes), kind);
}

} // namespace metafile
