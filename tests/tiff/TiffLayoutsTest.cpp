// SPDX-License-Identifier: GPL-2.0-or-later
// Every TIFF layout we write back, made at test time by ImageMagick, tiffcp
// and exiftool: the pixels after each operation are ImageMagick's after its
// own, every byte outside the image data stays as it was, and inverting twice
// gives the file back.

#include "engine/tiff/TiffImage.h"
#include "engine/tiff/TiffProcess.h"
#include "tests/imagetools/ImageTools.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

struct Layout {
    const char* name;
    const char* base;   // ImageMagick's options making the picture from a 37 x 29 plasma
    const char* tiffcp; // tiffcp's options making the layout, or "" to keep ImageMagick's file
    // Whether our encoder writes what tiffcp wrote, so that two inverts give
    // the file back. For data that does not compress, tiffcp's libtiff falls
    // back from libdeflate to zlib, which writes other (as valid) bytes.
    bool sameEncoder = true;
    // exiftool's options adding metadata afterwards, or "".
    const char* exiftool = "";
};

// EXIF and GPS directories and XMP, as a camera or a scanning program leaves them.
#define METADATA                                                                                                       \
    "-DateTimeOriginal='2024:01:02 03:04:05' -GPSLatitude=48.1 -GPSLatitudeRef=N -XMP-dc:Title=kept "                  \
    "-ImageDescription='a scanned page'"
#define TWO_PAGES "'(' +clone -rotate 90 ')'"

// Noise fills LZW's table many times over (clear codes, 12-bit codes).
#define NOISE "-resize 400x300! +noise Random -depth 8"

const Layout kLayouts[] = {
    {"rgb8_none", "-depth 8", ""},
    {"rgb8_lzw", "-depth 8", "-c lzw"},
    {"rgb8_lzw_predictor", "-depth 8", "-c lzw:2"},
    {"rgb8_deflate", "-depth 8", "-c zip"},
    {"rgb8_deflate_predictor", "-depth 8", "-c zip:2"},
    {"rgb8_packbits", "-depth 8", "-c packbits"},
    {"rgb8_zstd", "-depth 8", "-c zstd"},
    {"rgb8_lzma", "-depth 8", "-c lzma"},
    {"rgb8_lzw_strips_of_5", "-depth 8", "-c lzw -r 5"},
    {"rgb8_lzw_noise", NOISE, "-c lzw -r 64"},
    {"rgb8_deflate_noise", NOISE, "-c zip -r 64", false},
    {"grey8_lzw_noise", NOISE " -colorspace gray", "-c lzw -r 300"},
    {"rgb8_lzw_tiles", "-depth 8", "-c lzw -t -w 16 -l 16"},
    {"rgb8_lzw_separate", "-depth 8", "-c lzw -p separate"},
    {"rgb8_lzw_big_endian", "-depth 8", "-c lzw -B"},
    {"rgb8_lzw_bigtiff", "-depth 8", "-c lzw -8"},
    {"rgb8_packbits_lsb_fill", "-depth 8", "-c packbits -f lsb2msb"},
    {"rgba8_lzw", "-depth 8 -alpha set -channel A -fx 'i/w' +channel", "-c lzw"},
    {"rgba8_deflate_separate", "-depth 8 -alpha set -channel A -fx 'j/h' +channel", "-c zip -p separate"},
    {"rgb16_lzw", "-depth 16", "-c lzw"},
    {"rgb16_lzw_predictor_big_endian", "-depth 16", "-c lzw:2 -B"},
    {"rgb8_lzw_predictor_separate_tiles", "-depth 8", "-c lzw:2 -p separate -t -w 16 -l 16"},
    {"rgba8_lzw_predictor_separate", "-depth 8 -alpha set -channel A -fx 'i/w' +channel", "-c lzw:2 -p separate"},
    {"grey16_lzw_predictor_noise", NOISE " -colorspace gray -depth 16", "-c lzw:2 -r 40"},
    {"rgb16_deflate_predictor_big_endian", "-depth 16", "-c zip:2 -B"},
    {"grey8_lzw", "-colorspace gray -depth 8", "-c lzw"},
    {"grey16_none", "-colorspace gray -depth 16", ""},
    {"grey4_packbits", "-colorspace gray -depth 4", "-c packbits"},
    {"grey2_lzw", "-colorspace gray -depth 2", "-c lzw"},
    {"bilevel_min_is_white_g4", "-monochrome -depth 1 -define tiff:photometric=min-is-white", "-c g4"},
    {"bilevel_min_is_white_g3", "-monochrome -depth 1 -define tiff:photometric=min-is-white", "-c g3"},
    {"bilevel_g3_2d_fill", "-monochrome -depth 1 -define tiff:photometric=min-is-white", "-c g3:2d:fill"},
    {"bilevel_min_is_black_g4", "-monochrome -depth 1 -define tiff:photometric=min-is-black", "-c g4"},
    {"bilevel_lzw", "-monochrome -depth 1", "-c lzw"},
    {"bilevel_none_tiles", "-monochrome -depth 1", "-t -w 32 -l 16"},
    {"palette8_lzw", "-colors 50 -type palette -depth 8", "-c lzw"},
    {"rgb8_lzw_exif_gps_xmp", "-depth 8", "-c lzw", true, METADATA},
    {"two_pages_deflate_and_grey", "-depth 8 '(' +clone -rotate 90 -colorspace gray ')'", "-c zip"},
    {"two_pages_g4_exif", "-monochrome -depth 1 -define tiff:photometric=min-is-white " TWO_PAGES, "-c g4", true,
     METADATA},
    {"palette4_packbits", "-colors 12 -type palette", "-c packbits"},
};

// Each layout's picture, made once for all the tests that use it.
class LayoutFiles {
  public:
    std::string source(const Layout& layout)
    {
        const auto known = made_.find(layout.name);
        if (known != made_.end())
            return known->second;
        const std::string made = folder_.file(std::string(layout.name) + "-made.tif");
        imagetools::run("/usr/bin/convert -seed 7 -size 37x29 plasma: " + std::string(layout.base) +
                        " -compress none " + imagetools::quoted(made));
        std::string source = made;
        if (*layout.tiffcp != '\0') {
            source = folder_.file(std::string(layout.name) + ".tif");
            imagetools::run("tiffcp " + std::string(layout.tiffcp) + " " + imagetools::quoted(made) + " " +
                            imagetools::quoted(source));
        }
        if (*layout.exiftool != '\0')
            imagetools::run("exiftool -q -overwrite_original " + std::string(layout.exiftool) + " " +
                            imagetools::quoted(source));
        return made_[layout.name] = source;
    }

  private:
    testsupport::TempFolder folder_;
    std::map<std::string, std::string> made_;
};

LayoutFiles& layoutFiles()
{
    static LayoutFiles files;
    return files;
}

std::vector<std::uint8_t> processed(const std::vector<std::uint8_t>& file, const colour::Rule& rule)
{
    tiffile::TiffImage image = tiffile::readTiff(file);
    tiffile::processTiff(image, rule, false);
    return tiffile::EncodedTiff(image).bytes();
}

std::vector<std::uint8_t> inverted(const std::vector<std::uint8_t>& file)
{
    return processed(file, colour::Rule{colour::Operation::Invert});
}

// The file's bytes in order, leaving out image data, the offsets and byte
// counts of strips and tiles, colour maps and every offset field: what must
// stay as it was, whatever moved.
std::vector<std::uint8_t> keptBytes(const std::vector<std::uint8_t>& file)
{
    const tiffile::TiffImage image = tiffile::readTiff(file);
    std::vector<bool> left(file.size(), false);
    const auto leave = [&](std::uint64_t at, std::uint64_t bytes) {
        std::fill(left.begin() + std::ptrdiff_t(at), left.begin() + std::ptrdiff_t(at + bytes), true);
    };
    for (const tiffile::TiffPage& page : image.pages) {
        for (const tiffile::Block& block : page.blocks)
            leave(block.offset, block.bytes);
        leave(page.offsets.valueAt, page.offsets.valueBytes());
        leave(page.byteCounts.valueAt, page.byteCounts.valueBytes());
        if (page.colourMap)
            leave(page.colourMap->valueAt, page.colourMap->valueBytes());
    }
    for (const tiffile::Pointer& pointer : image.structure.pointers)
        leave(pointer.at, std::uint64_t(pointer.bytes));
    std::vector<std::uint8_t> kept;
    for (std::size_t i = 0; i < file.size(); ++i)
        if (!left[i])
            kept.push_back(file[i]);
    return kept;
}

// Every tag of every directory as tiffdump lists it, but where image data lies
// and the colour map an operation changes.
std::string tagListing(const std::string& path)
{
    const std::vector<std::uint8_t> text = imagetools::output("tiffdump " + imagetools::quoted(path));
    std::string kept;
    std::string line;
    for (std::uint8_t c : text) {
        if (c != '\n') {
            line += char(c);
            continue;
        }
        const bool pointsAtData = line.rfind("StripOffsets", 0) == 0 || line.rfind("StripByteCounts", 0) == 0 ||
                                  line.rfind("TileOffsets", 0) == 0 || line.rfind("TileByteCounts", 0) == 0 ||
                                  line.rfind("Colormap", 0) == 0 || line.rfind("Directory ", 0) == 0 ||
                                  line.find(".tif:") != std::string::npos;
        if (!pointsAtData)
            kept += line + "\n";
        line.clear();
    }
    return kept;
}

// The levels of a channel ImageMagick sees: a palette's entries have 16 bits.
unsigned topOf(const std::string& path)
{
    const tiffile::TiffImage image = tiffile::readTiff(testsupport::readFile(path));
    const tiffile::TiffPage& page = image.pages.front();
    return page.photometric == tiffile::Photometric::Palette ? 65535u : (1u << page.bitsPerSample) - 1u;
}

constexpr const char* kOperations[] = {"invert", "gray", "invgray", "exchange"};

class TiffLayoutOperations : public ::testing::TestWithParam<std::tuple<Layout, const char*>> {
  protected:
    testsupport::TempFolder folder_;
};

TEST_P(TiffLayoutOperations, GiveImageMagicksColoursAndKeepEveryOtherByte)
{
    const std::string source = layoutFiles().source(std::get<0>(GetParam()));
    const std::string name = std::get<1>(GetParam());
    for (const imagetools::MagickOperation& operation : imagetools::magickOperations(source, topOf(source))) {
        if (operation.name != name)
            continue;
        const std::vector<std::uint8_t> original = testsupport::readFile(source);
        const std::vector<std::uint8_t> result = processed(original, operation.rule);
        const std::string written = folder_.file("written.tif");
        testsupport::writeFile(written, result);
        EXPECT_EQ(imagetools::differingColours(imagetools::magickPixels(source, operation.options),
                                               imagetools::magickPixels(written)),
                  0u);
        EXPECT_TRUE(keptBytes(result) == keptBytes(original)) << "bytes outside the image data changed";
        EXPECT_EQ(tagListing(written), tagListing(source));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TiffLayoutOperations,
                         ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::ValuesIn(kOperations)),
                         [](const ::testing::TestParamInfo<std::tuple<Layout, const char*>>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param);
                         });

class TiffLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(TiffLayouts, InvertingTwiceGivesTheFileBack)
{
    std::vector<std::uint8_t> original = testsupport::readFile(layoutFiles().source(GetParam()));
    // Another encoder's file is ours after one pass.
    if (!GetParam().sameEncoder)
        original = inverted(inverted(original));
    EXPECT_TRUE(inverted(inverted(original)) == original);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TiffLayouts, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& row) { return std::string(row.param.name); });

} // namespace
