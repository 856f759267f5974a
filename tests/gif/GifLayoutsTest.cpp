// SPDX-License-Identifier: GPL-2.0-or-later
// GIF files made at test time by ImageMagick and giflib's gifbuild: the
// pixels after each operation are ImageMagick's after its own, every byte but
// the colour tables' stays as it was, and inverting twice gives the file back.

#include "engine/gif/GifFile.h"
#include "engine/gif/GifProcess.h"
#include "tests/imagetools/ImageTools.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Each row gives a test name and a shell command that writes out.gif into the folder substituted
// for every "%s".
struct Layout {
    const char* name;
    const char* command; // makes OUT ("%s" twice: the scratch folder); run by the shell
};

// The last row builds a file with gifbuild and appends text after the trailer. Those trailing
// bytes lie outside every colour table, so the byte comparison below requires processing to leave
// them untouched.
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

// Each layout's picture, made once for all the tests that use it.
std::string sourceOf(const Layout& layout)
{
    // Both statics outlive each test, so each layout's command runs at most once per test program
    // even though both suites and every operation use the same picture.
    static testsupport::TempFolder folder;
    static std::map<std::string, std::string> made;
    // The cache is keyed by name, so two rows sharing a name would share one generated file.
    const auto known = made.find(layout.name);
    if (known != made.end())
        return known->second;
    // Each layout gets its own subfolder, named after it, inside the shared scratch folder.
    const std::string into = folder.file(layout.name);
    std::string command = layout.command;
    // The search starts again from the beginning after each replacement, so every "%s" in the
    // command gets the quoted subfolder path.
    for (std::size_t at; (at = command.find("%s")) != std::string::npos;)
        command.replace(at, 2, imagetools::quoted(into));
    // mkdir -p runs first because the command only writes out.gif and expects its folder to exist.
    imagetools::run("mkdir -p " + imagetools::quoted(into) + " && " + command);
    // The path is stored before it is returned, so later calls for the same layout take the cached
    // branch above.
    return made[layout.name] = into + "/out.gif";
}

// The file is parsed fresh from the given bytes on each call. Chaining two calls therefore reads
// the first call's output as a new GIF.
std::vector<std::uint8_t> processed(const std::vector<std::uint8_t>& bytes, const colour::Rule& rule)
{
    gif::GifFile file = gif::readGif(bytes);
    gif::processGif(file, rule);
    return file.bytes;
}

// These strings must equal names returned by imagetools::magickOperations. A name that matches
// nothing makes the loop below skip every entry, and the test passes without checking anything.
constexpr const char* kOperations[] = {"invert", "gray", "invgray", "exchange"};

// Each test gets its own folder for written.gif, so parallel or repeated tests do not overwrite
// one another's output.
class GifLayoutOperations : public ::testing::TestWithParam<std::tuple<Layout, const char*>> {
  protected:
    testsupport::TempFolder folder_;
};

TEST_P(GifLayoutOperations, GiveImageMagicksColoursAndChangeOnlyColourTables)
{
    const std::string source = sourceOf(std::get<0>(GetParam()));
    const std::vector<std::uint8_t> original = testsupport::readFile(source);
    // Only the entry whose name matches this test's operation is checked. Its rule drives our
    // processing, and its options make ImageMagick do the same operation for comparison.
    for (const imagetools::MagickOperation& operation : imagetools::magickOperations(source, 255)) {
        if (operation.name != std::get<1>(GetParam()))
            continue;
        const std::vector<std::uint8_t> result = processed(original, operation.rule);
        const std::string written = folder_.file("written.gif");
        // The result is written to disk only so that ImageMagick can read its pixels back.
        testsupport::writeFile(written, result);
        // ImageMagick's own result for the operation and our written file must decode to the same
        // colours, pixel for pixel.
        EXPECT_EQ(imagetools::differingColours(imagetools::magickPixels(source, operation.options),
                                               imagetools::magickPixels(written)),
                  0u);
        // ASSERT rather than EXPECT, because the byte walk below indexes result by the original's
        // size.
        ASSERT_EQ(result.size(), original.size());
        // Marks every byte of every colour table in the original. For example, a table at offset
        // 13 with 4 entries covers bytes 13 to 24.
        std::vector<bool> table(original.size(), false);
        for (const gif::ColourTable& t : gif::readGif(original).tables)
            std::fill(table.begin() + std::ptrdiff_t(t.offset),
                      table.begin() + std::ptrdiff_t(t.offset + 3 * t.entries), true);
        // Counts changed bytes outside the tables. Any change there, including in image data,
        // extensions or trailing bytes, fails the test.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < original.size(); ++i)
            differing += !table[i] && result[i] != original[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
}

// Combine runs every layout with every operation, 5 × 4 = 20 tests, named for example
// interlaced_gray.
INSTANTIATE_TEST_SUITE_P(Layouts, GifLayoutOperations,
                         ::testing::Combine(::testing::ValuesIn(kLayouts), ::testing::ValuesIn(kOperations)),
                         [](const ::testing::TestParamInfo<std::tuple<Layout, const char*>>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param);
                         });

class GifLayouts : public ::testing::TestWithParam<Layout> {};

// Inverting twice returns each table entry to its original value. Since only table bytes may
// change, the whole file must come back byte for byte.
TEST_P(GifLayouts, InvertingTwiceGivesTheFileBack)
{
    const std::vector<std::uint8_t> original = testsupport::readFile(sourceOf(GetParam()));
    const colour::Rule invert{colour::Operation::Invert};
    EXPECT_TRUE(processed(processed(original, invert), invert) == original);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GifLayouts, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& row) { return std::string(row.param.name); });

} // namespace
