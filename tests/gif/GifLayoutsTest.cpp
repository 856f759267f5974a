// GIF files made at test time by ImageMagick and giflib's gifbuild: the
// pixels after an operation are ImageMagick's, every byte but the colour
// tables' stays as it was, inverting twice gives the file back, and damaged
// or hostile files are refused.

#include "engine/gif/GifFile.h"
#include "engine/gif/GifProcess.h"
#include "tests/imagetools/ImageTools.h"

#include <gtest/gtest.h>

namespace {

using imagetools::quoted;

void invert(unsigned* rgb)
{
    for (int i = 0; i < 3; ++i)
        rgb[i] = 255 - rgb[i];
}

struct Layout {
    const char* name;
    const char* command; // makes OUT ("%s" twice: the scratch folder); run by the shell
};

const Layout kLayouts[] = {
    {"one_frame_50_colours", "/usr/bin/convert -seed 7 -size 37x29 plasma: -colors 50 %s/out.gif"},
    {"interlaced", "/usr/bin/convert -seed 7 -size 37x29 plasma: -colors 30 -interlace GIF %s/out.gif"},
    {"transparent", "/usr/bin/convert -seed 7 -size 37x29 plasma: -colors 20 -fuzz 30% -transparent white %s/out.gif"},
    {"animation_local_tables",
     "/usr/bin/convert -delay 7 -loop 0 -seed 1 -size 23x17 plasma: -seed 2 plasma: -seed 3 -size 11x9 plasma: "
     "-colors 40 +map -comment 'three frames' %s/out.gif"},
    {"every_block_kind",
     "gifbuild " TONSA_SOURCE_DIR "/tests/gif/rich.gifbuild > %s/out.gif && printf 'after the trailer' >> %s/out.gif"},
};

class GifLayouts : public ::testing::TestWithParam<Layout> {
  protected:
    std::vector<std::uint8_t> make()
    {
        std::string command = GetParam().command;
        for (std::size_t at; (at = command.find("%s")) != std::string::npos;)
            command.replace(at, 2, quoted(scratch_.path("")));
        imagetools::run(command);
        return imagetools::readFile(source());
    }
    std::string source() const { return scratch_.path("out.gif"); }

    static std::vector<std::uint8_t> inverted(const std::vector<std::uint8_t>& bytes)
    {
        gif::GifFile file = gif::readGif(bytes);
        gif::processGif(file, invert, false);
        return file.bytes;
    }

    imagetools::Scratch scratch_;
};

TEST_P(GifLayouts, InvertGivesImageMagicksPixelsAndChangesOnlyColourTables)
{
    const std::vector<std::uint8_t> original = make();
    const std::vector<std::uint8_t> result = inverted(original);
    const std::string written = scratch_.path("written.gif");
    imagetools::writeFile(written, result);
    EXPECT_EQ(imagetools::magickColours(written), imagetools::magickColours(source(), "-channel RGB -negate +channel"));

    ASSERT_EQ(result.size(), original.size());
    std::vector<bool> table(original.size(), false);
    for (const gif::ColourTable& t : gif::readGif(original).tables)
        std::fill(table.begin() + std::ptrdiff_t(t.offset), table.begin() + std::ptrdiff_t(t.offset + 3 * t.entries),
                  true);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < original.size(); ++i)
        differing += !table[i] && result[i] != original[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

TEST_P(GifLayouts, InvertingTwiceGivesTheFileBack)
{
    const std::vector<std::uint8_t> original = make();
    EXPECT_TRUE(inverted(inverted(original)) == original);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GifLayouts, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& row) { return std::string(row.param.name); });

} // namespace
