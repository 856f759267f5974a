// SPDX-License-Identifier: GPL-2.0-or-later
// Rewriting a BMP file after a colour run changes its pixel values and nothing
// else the file says: every BMP Suite file of g/ and q/ that loads, inverted
// once and saved, keeps every byte outside its pixel data (a compressed one:
// its headers apart from the two size fields, and its compression); inverted
// twice, a plain direct-colour file comes back byte for byte, bit fields of
// its own (wide channels, alpha) included.

#include "BmpBytes.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "CorpusFiles.h"

#include "engine/colour/ProcessBitmap.h"
#include "engine/colour/Operation.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/BmpLayout.h"
#include "engine/graphics/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace graphics;
using testsupport::readFile;
using bmptest::SuiteEntry;
using testsupport::TempFolder;
using bmptest::u32At;

namespace {

std::string suiteFile(const std::string& name)
{
    return bmptest::suiteDir() + "/" + name;
}

// Loads, inverts and saves into folder; false when the reader refuses the file.
bool invertInto(const std::string& source, const std::string& target, int times = 1)
{
    // Any exception other than EInvalidGraphic, including one from saving, passes to the test. The
    // Rule is applied times times over one loaded Bitmap, so with times at 2 every pixel has been
    // inverted twice before the single save.
    Bitmap b;
    try {
        b = loadBmpFile(source);
    } catch (const EInvalidGraphic&) {
        return false;
    }
    for (int i = 0; i < times; ++i)
        colour::processBitmap(b, colour::Rule{colour::Operation::Invert});
    saveBmpFile(b, target);
    return true;
}

// Copies the file with the half-open range [from, to) cut out, so from <= to <= file.size() must
// hold. For example, a 100-byte file with from 54 and to 90 gives the first 54 bytes followed by
// the last 10.
std::vector<std::uint8_t> bytesOutside(const std::vector<std::uint8_t>& file, std::uint64_t from, std::uint64_t to)
{
    std::vector<std::uint8_t> rest(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(from));
    rest.insert(rest.end(), file.begin() + static_cast<std::ptrdiff_t>(to), file.end());
    return rest;
}

// Zeroes the four bytes at offset 2 and, only when the info header is at least 40 bytes, the four
// at 34 (offset 20 of the info header). A 12-byte header therefore loses only the file size. With
// infoSize of 40 or more, head must hold at least 38 bytes.
void blankSizeFields(std::vector<std::uint8_t>& head, std::uint32_t infoSize)
{
    std::fill_n(head.begin() + 2, 4, 0); // file size
    if (infoSize >= 40)
        std::fill_n(head.begin() + 14 + 20, 4, 0); // compressed stream size
}

class SuiteFile : public testing::TestWithParam<SuiteEntry> {};

// Every entry of g/ comes first, followed by every entry of q/, so both folders run under one
// instantiation.
std::vector<SuiteEntry> gAndQ()
{
    std::vector<SuiteEntry> all = bmptest::suiteEntries("g");
    const std::vector<SuiteEntry> q = bmptest::suiteEntries("q");
    all.insert(all.end(), q.begin(), q.end());
    return all;
}

} // namespace

TEST_P(SuiteFile, OneRunChangesNothingButThePixels)
{
    const std::string source = suiteFile(GetParam().file);
    TempFolder folder;
    const std::string target = folder.file("out.bmp");
    // Files the reader refuses are skipped rather than failed, since only loaded files are claimed
    // to round-trip.
    if (!invertInto(source, target))
        GTEST_SKIP() << "not loaded";
    const std::vector<std::uint8_t> before = readFile(source);
    const std::vector<std::uint8_t> after = readFile(target);
    // Both layouts are parsed from the raw bytes, so the header fields compared below come from
    // the files themselves and not from the Bitmap.
    const BmpLayout old = readBmpLayout(before, before.size());
    const BmpLayout now = readBmpLayout(after, after.size());

    if (old.encoding == BmpEncoding::Plain) {
        // The sizes must match before the source's pixel range can be cut from both files at the
        // same offsets.
        ASSERT_EQ(after.size(), before.size());
        EXPECT_TRUE(bytesOutside(after, old.dataOffset, old.dataOffset + old.dataSize) ==
                    bytesOutside(before, old.dataOffset, old.dataOffset + old.dataSize));
    } else {
        // A compressed stream may change length, so each file's own dataOffset and dataSize bound
        // its head and its trailing bytes.
        EXPECT_EQ(now.encoding, old.encoding);
        std::vector<std::uint8_t> oldHead(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(old.dataOffset));
        std::vector<std::uint8_t> newHead(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(now.dataOffset));
        // Only the two size fields may differ between the heads; every other header and palette
        // byte must match once they are zeroed.
        blankSizeFields(oldHead, old.infoHeaderSize);
        blankSizeFields(newHead, now.infoHeaderSize);
        EXPECT_TRUE(newHead == oldHead);
        EXPECT_TRUE(std::equal(after.begin() + static_cast<std::ptrdiff_t>(now.dataOffset + now.dataSize), after.end(),
                               before.begin() + static_cast<std::ptrdiff_t>(old.dataOffset + old.dataSize),
                               before.end()))
            << "bytes after the stream";
        // The new file-size field must agree with the length actually written, since it was
        // blanked out of the head comparison above.
        EXPECT_EQ(u32At(after, 2), after.size());
    }

    // The expected picture is built separately from the source, inverted once, and compared
    // through Bitmap equality, so the pixel check does not depend on the bytes compared above.
    Bitmap expected = loadBmpFile(source);
    colour::processBitmap(expected, colour::Rule{colour::Operation::Invert});
    EXPECT_TRUE(loadBmpFile(target) == expected) << "the pixels are the inverted ones";
}

TEST_P(SuiteFile, InvertedTwicePlainDirectColourComesBackByteForByte)
{
    const std::string source = suiteFile(GetParam().file);
    const std::vector<std::uint8_t> before = readFile(source);
    BmpLayout l;
    try {
        // The layout is read from the bytes before any load, so a refusal here is also a skip.
        l = readBmpLayout(before, before.size());
    } catch (const EInvalidGraphic&) {
        GTEST_SKIP() << "not loaded";
    }
    // Only plain files of 16 or more bits per pixel are held to a byte-for-byte result.
    if (l.bitsPerPixel < 16 || l.encoding != BmpEncoding::Plain)
        GTEST_SKIP() << "not a plain direct-colour file";
    TempFolder folder;
    // Two inversions are applied before the one save, so the output is compared with the unchanged
    // source.
    if (!invertInto(source, folder.file("out.bmp"), 2))
        GTEST_SKIP() << "not loaded";
    EXPECT_TRUE(readFile(folder.file("out.bmp")) == before);
}

INSTANTIATE_TEST_SUITE_P(BmpSuite, SuiteFile, testing::ValuesIn(gAndQ()),
                         [](const testing::TestParamInfo<SuiteEntry>& p) {
                             return bmptest::testNameFor(p.param.file);
                         });

namespace {

// One field of a source file, compared after one run.
struct KeptField {
    const char* file;
    const char* field;
    std::size_t offset;
    std::size_t size;
};

// Offsets and sizes count from the start of the file, and offset 14 is where the info header
// begins. A run such as 14 with 124 covers a whole 124-byte header. The pal8offs entry covers
// every byte from 54 up to, but not including, 1162.
const KeptField kKeptFields[] = {
    {"g/pal8.bmp", "horizontal resolution", 38, 4},
    {"g/pal8.bmp", "vertical resolution", 42, 4},
    {"g/pal8.bmp", "colours used", 46, 4},
    {"g/pal8-0.bmp", "colours used 0", 46, 4},
    {"g/pal8w126.bmp", "image size", 34, 4},
    {"q/pal8os2sp.bmp", "OS/2 1.x header size", 14, 4},
    {"q/pal8os2v2.bmp", "OS/2 2.x header", 14, 64},
    {"q/pal8os2v2-16.bmp", "short OS/2 2.x header", 14, 16},
    {"g/pal8v4.bmp", "108-byte header: masks, colour space, endpoints, gamma", 14, 108},
    {"g/pal8v5.bmp", "124-byte header: intent, profile fields", 14, 124},
    {"q/rgb24prof.bmp", "embedded profile and its place", 14, 124},
    {"q/rgb24lprof.bmp", "linked profile and its place", 14, 124},
    {"g/pal8topdown.bmp", "negative height of top-down rows", 22, 4},
    {"g/rgb16-565.bmp", "bit fields", 54, 12},
    {"q/rgb32h52.bmp", "52-byte header with masks", 14, 52},
    {"q/rgba32h56.bmp", "56-byte header with alpha mask", 14, 56},
    {"q/pal8offs.bmp", "bytes between palette and pixels", 54, 1162 - 54},
    {"g/pal4rle.bmp", "RLE4 compression", 30, 4},
    {"g/pal8rle.bmp", "RLE8 compression", 30, 4},
    {"q/rgb24rle24.bmp", "OS/2 RLE24 compression", 30, 4},
    {"q/pal8rletrns.bmp", "RLE8 with skipped pixels", 30, 4},
};

class KeptFieldTest : public testing::TestWithParam<KeptField> {};

} // namespace

TEST_P(KeptFieldTest, KeptAfterOneRun)
{
    const KeptField& k = GetParam();
    TempFolder folder;
    const std::string source = suiteFile(k.file);
    // Every file in the table is expected to load, so a refusal fails the test instead of skipping
    // it.
    ASSERT_TRUE(invertInto(source, folder.file("out.bmp")));
    const std::vector<std::uint8_t> before = readFile(source);
    const std::vector<std::uint8_t> after = readFile(folder.file("out.bmp"));
    // Both files must reach past the field before it is sliced, or the iterators would run off the
    // end.
    ASSERT_GE(before.size(), k.offset + k.size);
    ASSERT_GE(after.size(), k.offset + k.size);
    std::vector<std::uint8_t> was(before.begin() + static_cast<std::ptrdiff_t>(k.offset),
                                  before.begin() + static_cast<std::ptrdiff_t>(k.offset + k.size));
    std::vector<std::uint8_t> is(after.begin() + static_cast<std::ptrdiff_t>(k.offset),
                                 after.begin() + static_cast<std::ptrdiff_t>(k.offset + k.size));
    // This applies only to a whole 124-byte header whose source has a nonzero compression field at
    // 30. The stream size at header offset 20 is then zeroed in both copies, while every other
    // header byte is still compared.
    if (k.offset == 14 && k.size == 124 && u32At(before, 30) != 0) {
        std::fill_n(was.begin() + 20, 4, 0); // a compressed stream's size may change
        std::fill_n(is.begin() + 20, 4, 0);
    }
    EXPECT_TRUE(is == was) << k.field;
}

INSTANTIATE_TEST_SUITE_P(Fields, KeptFieldTest, testing::ValuesIn(kKeptFields),
                         [](const testing::TestParamInfo<KeptField>& p) {
                             // The offset is part of the name because g/pal8.bmp appears three
                             // times, at 38, 42 and 46.
                             return bmptest::testNameFor(std::string(p.param.file)) + "_" +
                                    std::to_string(p.param.offset);
                         });

TEST(BmpFileRoundTrip, ANewPictureIsWrittenAsBefore)
{
    // Built in memory: no file to keep, so the usual 40-byte bottom-up layout.
    Bitmap b(3, 2, PixelFormat::Bit8);
    const std::vector<std::uint8_t> bytes = encodeBmp(b);
    // Offset 14 holds the info header size, and offset 22 holds the height, read as signed; a
    // positive height means rows are stored bottom-up.
    EXPECT_EQ(u32At(bytes, 14), 40u);
    EXPECT_GT(static_cast<std::int32_t>(u32At(bytes, 22)), 0);
}

TEST(BmpFileRoundTrip, AResizedPictureNoLongerUsesItsFileLayout)
{
    Bitmap b = loadBmpFile(suiteFile("g/pal8v5.bmp"));
    // Changing the size drops the kept file layout, so the 124-byte header of the source gives way
    // to the default 40-byte one, and the picture must still decode unchanged.
    b.setSize(b.width() + 1, b.height());
    const std::vector<std::uint8_t> bytes = encodeBmp(b);
    EXPECT_EQ(u32At(bytes, 14), 40u);
    EXPECT_TRUE(decodeBmp(bytes) == b);
}
