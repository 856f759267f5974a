// SPDX-License-Identifier: GPL-2.0-or-later
// The format registry: what a file is, by its first bytes, and each format's
// entry doing the rest (describe, open, process, write) through one interface.
#include "engine/formats/Formats.h"
#include "engine/graphics/ReadFile.h"
#include "engine/bmp/BmpFormat.h"
#include "engine/bmp/ChangedPixels.h"
#include "engine/gif/GifFormat.h"
#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Draw.h"
#include "engine/graphics/Errors.h"
#include "engine/png/PngFormat.h"
#include "engine/tiff/TiffFormat.h"
#include "tests/imagetools/ImageTools.h"
#include "tests/support/Corpus.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using fileformat::FileFormat;

// Copies each character of the text as one byte, for writing file heads as readable literals.
std::vector<std::uint8_t> bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The eight-byte PNG file signature.
const std::vector<std::uint8_t> kPngSignature{137, 80, 78, 71, 13, 10, 26, 10};

// One head to recognise: `name` becomes the test's name, and `format` is the registry name
// expected to claim `head`.
struct HeadCase {
    const char* name;
    std::vector<std::uint8_t> head;
    const char* format; // null: none
};

// Lets googletest print a case by its name instead of dumping its byte vector.
void PrintTo(const HeadCase& c, std::ostream* os)
{
    *os << c.name;
}

// The PNG signature resized to `length`: 16 pads it with eight zero bytes, while 7 cuts off its
// last byte so it no longer matches.
std::vector<std::uint8_t> pngHead(std::size_t length)
{
    std::vector<std::uint8_t> head = kPngSignature;
    head.resize(length, 0);
    return head;
}

// The rows pin down how much each signature needs. BMP needs its two letters, PNG the full eight
// bytes, and TIFF eight bytes with version 42 or 43 (six bytes fail). GIF needs the six bytes of
// 87a or 89a. Case counts, so "bm" is refused.
const HeadCase kHeads[] = {
    {"bmp", bytes("BM\x36\0\0\0"), "BMP"},
    {"bmp_two_bytes", bytes("BM"), "BMP"},
    {"png", pngHead(16), "PNG"},
    {"png_signature_alone", pngHead(8), "PNG"},
    {"png_signature_cut", pngHead(7), nullptr},
    {"tiff_little_endian", {'I', 'I', 42, 0, 8, 0, 0, 0}, "TIFF"},
    {"tiff_big_endian", {'M', 'M', 0, 42, 0, 0, 0, 8}, "TIFF"},
    {"bigtiff", {'I', 'I', 43, 0, 8, 0, 0, 0}, "TIFF"},
    {"tiff_cut", {'I', 'I', 42, 0, 8, 0}, nullptr},
    {"tiff_other_version", {'I', 'I', 44, 0, 8, 0, 0, 0}, nullptr},
    {"gif87a", {'G', 'I', 'F', '8', '7', 'a', 1, 0}, "GIF"},
    {"gif89a", bytes("GIF89a"), "GIF"},
    {"gif_other_version", bytes("GIF88a"), nullptr},
    {"one_byte", bytes("B"), nullptr},
    {"empty", {}, nullptr},
    {"text", bytes("hello"), nullptr},
    {"os2_array", bytes("BA\0\0"), nullptr},
    {"lower_case", bytes("bm\0\0"), nullptr},
};

class Heads : public testing::TestWithParam<HeadCase> {};

// Test names come from each case's name, so every name must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(Registry, Heads, testing::ValuesIn(kHeads), [](const auto& p) { return p.param.name; });

TEST_P(Heads, AreRecognisedByTheirSignatureAlone)
{
    const HeadCase& c = GetParam();
    // Recognition works on the given bytes alone, with no file or name involved.
    const FileFormat* format = formats::recognise(c.head);
    if (c.format == nullptr)
        EXPECT_EQ(format, nullptr) << format->name;
    else
        EXPECT_EQ(format != nullptr ? format->name : "(none)", c.format);
}

// Format names must be unique (a repeat makes insert return false), and every format must offer
// recognises, describe and open. No head in kHeads may be claimed by more than one format, so the
// order of formats::all() cannot change the answer.
TEST(Registry, EachFormatOnceWithAReaderAndNoHeadClaimedTwice)
{
    std::set<std::string_view> names;
    for (const FileFormat* format : formats::all()) {
        EXPECT_TRUE(names.insert(format->name).second) << format->name;
        EXPECT_NE(format->recognises, nullptr) << format->name;
        EXPECT_NE(format->describe, nullptr) << format->name;
        EXPECT_NE(format->open, nullptr) << format->name;
    }
    for (const HeadCase& c : kHeads) {
        int claims = 0;
        for (const FileFormat* format : formats::all())
            claims += format->recognises(c.head) ? 1 : 0;
        EXPECT_LE(claims, 1) << c.name;
    }
}

// recogniseFile decides by content, not extension. An empty file is nothing, and a .png holding
// "BM" text is BMP. A missing path, a directory and a FIFO throw EFOpenError; for the FIFO this
// must happen without blocking on an open that has no writer.
TEST(Registry, FilesAreReadOnlyWhenRegular)
{
    testsupport::TempFolder folder;
    const std::string empty = folder.file("empty.bmp");
    testsupport::writeText(empty, "");
    EXPECT_EQ(formats::recogniseFile(empty), nullptr) << "an empty file is no picture";
    const std::string named = folder.file("named.png");
    testsupport::writeText(named, "BM is what counts, not the name");
    EXPECT_EQ(formats::recogniseFile(named), &bmp::format());

    EXPECT_THROW(formats::recogniseFile(folder.file("missing.bmp")), graphics::EFOpenError);
    EXPECT_THROW(formats::recogniseFile(folder.path()), graphics::EFOpenError);
    const std::string fifo = folder.file("fifo.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(formats::recogniseFile(fifo), graphics::EFOpenError) << "a pipe without writer must not block";
}

// One small picture of each format, written in the test's folder.
struct Sample {
    // `format` returns the registry entry expected for the file, and `layout` is the text describe
    // must report for it.
    const char* name;
    std::string (*write)(const testsupport::TempFolder& folder);
    const FileFormat& (*format)();
    const char* layout;
};

std::string writeBmp(const testsupport::TempFolder& folder)
{
    graphics::Bitmap b(3, 2, graphics::PixelFormat::Bit24);
    // Filled row by row with x = i % 3 and y = i / 3, so i = 2 puts 0x0000FF at (2, 0), the pixel
    // read back in the BmpFormat test.
    const graphics::TColor colours[] = {0xFFFFFF, 0x000000, 0x0000FF, 0x123456, 0x00FF00, 0x808080};
    for (int i = 0; i < 6; ++i)
        graphics::setPixel(b, i % 3, i / 3, colours[i]);
    const std::string path = folder.file("sample.bmp");
    testsupport::writeFile(path, graphics::encodeBmp(b));
    return path;
}

std::string writePng(const testsupport::TempFolder& folder)
{
    return testsupport::copyFromCorpus(folder, "png/pngsuite/basn2c08.png", "sample.png");
}

std::string writeTiff(const testsupport::TempFolder& folder)
{
    const std::string path = folder.file("sample.tif");
    // Needs ImageMagick's convert at that path to make a 4×3 LZW-compressed TIFF; run is expected
    // to fail the test if the command fails.
    imagetools::run("/usr/bin/convert -size 4x3 gradient:red-blue -depth 8 -compress lzw " + imagetools::quoted(path));
    return path;
}

std::string writeGif(const testsupport::TempFolder& folder)
{
    const std::string path = folder.file("sample.gif");
    // The same 4×3 gradient reduced to at most 8 colours and written as GIF.
    imagetools::run("/usr/bin/convert -size 4x3 gradient:red-blue -colors 8 " + imagetools::quoted(path));
    return path;
}

// The layout strings must match describe's output exactly, including the BMP text.
const Sample kSamples[] = {
    {"bmp", &writeBmp, &bmp::format, "24bit : TrueColorビットマップ"},
    {"png", &writePng, &png::format, "PNG RGB 8-bit"},
    {"tiff", &writeTiff, &tiffile::format, "TIFF RGB 8-bit, LZW, predictor"},
    {"gif", &writeGif, &gif::format, "GIF 4 colours"},
};

void PrintTo(const Sample& s, std::ostream* os)
{
    *os << s.name;
}

class EveryFormat : public testing::TestWithParam<Sample> {};

// The file open for reading, as a caller of the registry holds it.
graphics::fileio::FileDescriptor openFile(const std::string& path)
{
    // openRegularFile needs a stat buffer to fill; only the descriptor is used here.
    struct stat st {};
    return graphics::openRegularFile(path, st);
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryFormat, testing::ValuesIn(kSamples),
                         [](const auto& p) { return p.param.name; });

TEST_P(EveryFormat, IsRecognisedAndDescribed)
{
    testsupport::TempFolder folder;
    const std::string path = GetParam().write(folder);
    const FileFormat* format = formats::recogniseFile(path);
    // Compared by address: the registry must return the very object that the format's accessor
    // returns.
    ASSERT_EQ(format, &GetParam().format());
    // The descriptor returned by openFile is a temporary that stays open until describe returns.
    const fileformat::Description d = format->describe(openFile(path).get(), path);
    EXPECT_GT(d.width, 0u);
    EXPECT_GT(d.height, 0u);
    EXPECT_EQ(d.layout, GetParam().layout);
}

// Open, process, write, read back: inverting twice gives every pixel back, and
// a dry run's count sees every pixel change.
TEST_P(EveryFormat, OpensProcessesAndWritesBackThroughTheRegistry)
{
    testsupport::TempFolder folder;
    const std::string path = GetParam().write(folder);
    const FileFormat& format = *formats::recogniseFile(path);
    // Read before any rewrite, so the end of the test can compare against the untouched pixels.
    const std::unique_ptr<fileformat::PictureFile> original = format.open(openFile(path).get(), path);
    const fileformat::Description d = format.describe(openFile(path).get(), path);
    // Two rounds of invert-and-replace on the same path: the second round reads the file the first
    // one wrote.
    for (int round = 0; round < 2; ++round) {
        const std::unique_ptr<fileformat::PictureFile> picture = format.open(openFile(path).get(), path);
        const std::unique_ptr<fileformat::PictureFile> before = picture->copy();
        picture->process(colour::Rule{colour::Operation::Invert}, false);
        // Inverting changes every pixel, so the count is width × height, for example 12 for the
        // 4×3 samples; the product is taken in 64 bits.
        EXPECT_EQ(picture->changedPixels(*before), std::uint64_t(d.width) * d.height);
        // A copy of an unchanged picture must count zero changed pixels.
        EXPECT_EQ(before->changedPixels(*before->copy()), 0u);
        graphics::TempFile temp(path);
        const std::uint64_t written = picture->writeTo(temp, {});
        // The temporary is synced before it replaces the original.
        temp.sync();
        temp.replaceTarget();
        // writeTo's return value must be the size of the file that replaced the original.
        EXPECT_EQ(written, testsupport::readFile(path).size());
    }
    EXPECT_EQ(formats::recogniseFile(path), &format);
    // After two inversions the rewritten file holds the original's pixels, so nothing counts as
    // changed.
    EXPECT_EQ(format.open(openFile(path).get(), path)->changedPixels(*original), 0u);
}

// Only BMP offers loadBitmap and saveBitmap; the other three formats leave loadBitmap null.
TEST(BmpFormat, IsTheOneTheWindowsReadAndWriteAsBitmaps)
{
    const FileFormat& bmp = bmp::format();
    ASSERT_NE(bmp.loadBitmap, nullptr);
    ASSERT_NE(bmp.saveBitmap, nullptr);
    testsupport::TempFolder folder;
    const std::string path = writeBmp(folder);
    graphics::Bitmap b = bmp.loadBitmap(path);
    EXPECT_EQ(b.pixel(2, 0), 0x0000FFu);
    // A PNG given to the bitmap reader is an invalid bitmap, whatever its name.
    EXPECT_THROW(bmp.loadBitmap(writePng(folder)), graphics::EInvalidGraphic);
    for (const FileFormat* other : {&png::format(), &tiffile::format(), &gif::format()})
        EXPECT_EQ(other->loadBitmap, nullptr) << other->name;
}

// Checked at four depths.
TEST(ChangedPixels, CountsPixelsWhoseColourDiffers)
{
    for (auto format : {graphics::PixelFormat::Bit24, graphics::PixelFormat::Bit8, graphics::PixelFormat::Bit1,
                        graphics::PixelFormat::Bit32}) {
        graphics::Bitmap before(2, 2, format);
        graphics::setPixel(before, 0, 0, 0xFFFFFF);
        graphics::setPixel(before, 1, 0, 0x0000FF);
        graphics::Bitmap after = before;
        EXPECT_EQ(bmp::countChangedPixels(before, after), 0u);
        graphics::setPixel(after, 1, 1, 0xFFFFFF);
        graphics::setPixel(after, 0, 1, 0x000000);
        // The expected count, 0 to 2, is taken from what pixel() reads back rather than assumed,
        // because a lower depth may store a set colour as another one.
        const std::uint64_t expected =
            (before.pixel(1, 1) != after.pixel(1, 1)) + (before.pixel(0, 1) != after.pixel(0, 1));
        EXPECT_EQ(bmp::countChangedPixels(before, after), expected) << int(graphics::ordinal(format));
    }
    // The unused fourth byte of a 32-bit pixel is no colour.
    graphics::Bitmap before(3, 1, graphics::PixelFormat::Bit32);
    graphics::Bitmap after = before;
    after.row(0)[3] = 0x7F;
    EXPECT_EQ(bmp::countChangedPixels(before, after), 0u);
}

} // namespace
