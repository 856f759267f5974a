// SPDX-License-Identifier: GPL-2.0-or-later
// Never bigger than it came: every PNG of the corpus, inverted and written by
// us, is at most 1 % larger than the larger of the file itself and what
// ImageMagick writes for the same inversion (`convert FILE -negate OUT`, run
// here; a file it refuses is held to its own size). Both sizes are measured
// now, not kept in a table. Palette pictures are inverted as ImageMagick does
// it, in the palette (--palette): the nearest-entry rule maps indices to
// others and so writes other image data, whose size follows its content.

#include "engine/colour/Operation.h"
#include "engine/graphics/Errors.h"
#include "engine/png/PngImage.h"
#include "engine/png/PngProcess.h"
#include "tests/png/PngTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Corpus.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The corpus' pictures that are no damaged files made to be refused.
std::vector<std::string> picturesOfTheCorpus()
{
    std::vector<std::string> pictures;
    for (const std::string& path : testsupport::corpusFiles("png", ".png"))
        if (path.find("/crashers/") == std::string::npos)
            pictures.push_back(path);
    return pictures;
}

std::string shortName(const std::string& path)
{
    const std::string corpus = testsupport::corpusFile("png/");
    return testsupport::testNameOf(path.substr(path.rfind(corpus, 0) == 0 ? corpus.size() : 0));
}

constexpr long kNoImageMagick = -2;

// The size of ImageMagick's inversion of path; -1 when it refuses the file,
// kNoImageMagick when it is not installed.
long imageMagickSize(const std::string& path)
{
    const testsupport::TempFolder folder;
    const std::string out = folder.file("out.png");
    const int code = testsupport::runInChild([&] {
        ::execlp("convert", "convert", path.c_str(), "-negate", out.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
    if (code == 127)
        return kNoImageMagick;
    std::error_code ignored;
    return code == 0 ? static_cast<long>(std::filesystem::file_size(out, ignored)) : -1;
}

class CorpusPicture : public testing::TestWithParam<std::string> {};

TEST_P(CorpusPicture, InvertedIsAtMostOnePercentAboveTheFileOrImageMagicksOutput)
{
    const std::vector<std::uint8_t> file = testsupport::readFile(GetParam());
    png::PngImage image;
    try {
        image = png::decodePng(file);
    } catch (const graphics::EInvalidGraphic& e) {
        GTEST_SKIP() << "refused: " << e.what();
    }
    png::processPng(image, {colour::Operation::Invert}, image.layout.colourType == png::ColourType::Palette);
    const std::size_t ours = png::EncodedPng(image).bytes().size();

    const long theirs = imageMagickSize(GetParam());
    ASSERT_NE(theirs, kNoImageMagick) << "ImageMagick's convert (package imagemagick) is needed";
    const double bound = 1.01 * double(std::max<long>(static_cast<long>(file.size()), theirs));
    EXPECT_LE(double(ours), bound) << "ours " << ours << ", the file " << file.size() << ", ImageMagick's " << theirs;
}

// --palette changes PLTE (and tRNS) and not one byte of the image data, also
// in an interlaced picture.
TEST(PaletteOnly, ThePaletteChangesAndTheImageDataStaysByteForByte)
{
    int pictures = 0;
    for (const std::string& path : picturesOfTheCorpus()) {
        const std::vector<std::uint8_t> file = testsupport::readFile(path);
        png::PngImage image;
        try {
            image = png::decodePng(file);
        } catch (const graphics::EInvalidGraphic&) {
            continue;
        }
        if (image.layout.colourType != png::ColourType::Palette)
            continue;
        ++pictures;
        png::processPng(image, {colour::Operation::Invert}, true);
        const std::vector<std::uint8_t> written = png::EncodedPng(image).bytes();
        EXPECT_EQ(pngtest::imageDataChunks(written), pngtest::imageDataChunks(file)) << path;
        EXPECT_NE(written, file) << path;
    }
    EXPECT_GT(pictures, 20);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusPicture, testing::ValuesIn(picturesOfTheCorpus()),
                         [](const testing::TestParamInfo<std::string>& path) { return shortName(path.param); });

} // namespace
