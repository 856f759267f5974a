// SPDX-License-Identifier: GPL-2.0-or-later
// Files made to hurt: each is refused with its reason before any pixel
// memory is taken or any long work starts.

#include "engine/graphics/Errors.h"
#include "engine/graphics/PixelMemory.h"
#include "engine/tiff/TiffImage.h"
#include "engine/tiff/TiffProcess.h"
#include "tests/imagetools/ImageTools.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"
#include "tests/tiff/TiffBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using tifftest::TiffBytes;

// An RGB picture of one strip whose data is `strip`.
TiffBytes rgbPicture(std::uint32_t width, std::uint32_t height, std::uint16_t compression,
                     const std::vector<std::uint8_t>& strip)
{
    TiffBytes t;
    const std::uint32_t at = t.data(strip);
    t.entry(256, 4, {width}).entry(257, 4, {height}).entry(258, 3, {8, 8, 8}).entry(259, 3, {compression});
    t.entry(262, 3, {2}).entry(273, 4, {at}).entry(277, 3, {3}).entry(278, 4, {height});
    t.entry(279, 4, {std::uint32_t(strip.size())});
    return t;
}

// An LZW stream: a clear code, then the literal 0 over and over (9-bit codes), the end code.
std::vector<std::uint8_t> lzwOfZeros(std::size_t codes)
{
    std::vector<std::uint8_t> out;
    std::uint32_t buffer = 0;
    int bits = 0;
    const auto put = [&](unsigned code) {
        buffer = (buffer << 9) | code;
        bits += 9;
        while (bits >= 8) {
            out.push_back(std::uint8_t(buffer >> (bits - 8)));
            bits -= 8;
        }
    };
    put(256);
    for (std::size_t i = 0; i < codes; ++i)
        put(0);
    put(257);
    if (bits > 0)
        out.push_back(std::uint8_t(buffer << (8 - bits)));
    return out;
}

// The file with the entry of `tag` changed by `change(entry bytes)`.
std::vector<std::uint8_t> withEntry(std::vector<std::uint8_t> file, std::uint16_t tag,
                                    const std::function<void(std::uint8_t*)>& change)
{
    const std::size_t directory = file[4] | (file[5] << 8) | (file[6] << 16) | (std::size_t(file[7]) << 24);
    const std::size_t count = file[directory] | (file[directory + 1] << 8);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* entry = &file[directory + 2 + 12 * i];
        if ((entry[0] | (entry[1] << 8)) == tag)
            change(entry);
    }
    return file;
}

// What a refusal says: its reason and its text.
struct Refusal {
    std::optional<graphics::ErrorCode> reason; // none: a budget refusal, or none at all
    std::string text;
};

// A 4 x 4 picture of 1-bit palette indices, its colour map outside the directory.
TiffBytes palettePicture()
{
    TiffBytes t;
    const std::uint32_t at = t.data({0x50, 0xA0, 0x50, 0xA0});
    t.entry(256, 4, {4}).entry(257, 4, {4}).entry(258, 3, {1}).entry(259, 3, {1}).entry(262, 3, {3});
    t.entry(273, 4, {at}).entry(277, 3, {1}).entry(278, 4, {4}).entry(279, 4, {4});
    t.entry(320, 3, {0, 65535, 0, 65535, 0, 65535});
    return t;
}

// Where the (first) directory ends: after its next pointer.
std::size_t directoryEnd(const std::vector<std::uint8_t>& file)
{
    const std::size_t directory = file[4] | (file[5] << 8) | (file[6] << 16) | (std::size_t(file[7]) << 24);
    return directory + 2 + 12 * std::size_t(file[directory] | (file[directory + 1] << 8)) + 4;
}

void setLong(std::uint8_t* at, std::size_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

// Reads and inverts.
Refusal refusal(const std::vector<std::uint8_t>& file)
{
    try {
        tiffile::TiffImage image = tiffile::readTiff(file);
        tiffile::processTiff(image, colour::Rule{colour::Operation::Invert}, false);
        (void)tiffile::EncodedTiff(image).bytes();
    } catch (const graphics::EInvalidGraphic& e) {
        EXPECT_EQ(e.code(), graphics::ErrorCode::InvalidTiff) << e.what();
        EXPECT_EQ(e.cause().rfind("TIFF: ", 0), 0u) << e.cause();
        return {e.causeCode(), e.cause()};
    } catch (const graphics::EPixelBudget&) {
        return {std::nullopt, "pixel budget"};
    }
    return {};
}

struct Hostile {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    graphics::ErrorCode reason;
    const char* argument = ""; // in the text, where the reason names something
};

const Hostile kHostile[] = {
    {"not_tiff", [] { return std::vector<std::uint8_t>{'I', 'I', 41, 0, 8, 0, 0, 0}; }, graphics::ErrorCode::TiffNotTiff},
    {"truncated",
     [] {
         std::vector<std::uint8_t> f = rgbPicture(4, 4, 1, std::vector<std::uint8_t>(48, 7)).bytes();
         f.resize(f.size() - 20);
         return f;
     },
     graphics::ErrorCode::TiffDirectoryOutside},
    {"strip_outside_the_file",
     [] {
         TiffBytes t = rgbPicture(4, 4, 1, std::vector<std::uint8_t>(48, 7));
         t.entry(279, 4, {4800});
         return t.bytes();
     },
     graphics::ErrorCode::TiffBlockOutside},
    {"directory_loop",
     [] { return rgbPicture(4, 4, 1, std::vector<std::uint8_t>(48, 7)).next(TiffBytes::kSelf).bytes(); }, graphics::ErrorCode::TiffDirectoryLoop},
    {"huge_dimensions", [] { return rgbPicture(100000, 100000, 1, std::vector<std::uint8_t>(48, 7)).bytes(); },
     graphics::ErrorCode::TiffBadSize},
    {"uncompressed_short", [] { return rgbPicture(5000, 5000, 1, std::vector<std::uint8_t>(48, 7)).bytes(); },
     graphics::ErrorCode::TiffTooDense},
    {"lzw_bomb", [] { return rgbPicture(20000, 1000, 5, lzwOfZeros(2000)).bytes(); }, graphics::ErrorCode::TiffTooDense},
    {"packbits_bomb",
     [] {
         std::vector<std::uint8_t> runs;
         for (int i = 0; i < 50; ++i)
             runs.insert(runs.end(), {0x81, 0});
         return rgbPicture(20000, 20000, 32773, runs).bytes();
     },
     graphics::ErrorCode::TiffTooDense},
    {"fax_bomb",
     [] {
         TiffBytes t;
         const std::uint32_t at = t.data(std::vector<std::uint8_t>(10, 0x80));
         t.entry(256, 4, {100}).entry(257, 4, {1000000}).entry(259, 3, {4}).entry(262, 3, {0});
         t.entry(273, 4, {at}).entry(278, 4, {1000000}).entry(279, 4, {10});
         return t.bytes();
     },
     graphics::ErrorCode::TiffTooDense},
    {"strips_sharing_data",
     [] {
         TiffBytes t = rgbPicture(4, 4, 1, std::vector<std::uint8_t>(48, 7));
         t.entry(278, 4, {2}).entry(273, 4, {8, 8}).entry(279, 4, {24, 24});
         return t.bytes();
     },
     graphics::ErrorCode::TiffBlocksOverlap},
    {"strip_over_the_directory",
     [] {
         TiffBytes t = rgbPicture(4, 4, 1, std::vector<std::uint8_t>(48, 7));
         t.entry(273, 4, {40});
         return t.bytes();
     },
     graphics::ErrorCode::TiffBlockOverStructure},
    {"jpeg", [] { return rgbPicture(4, 4, 7, std::vector<std::uint8_t>(48, 7)).bytes(); }, graphics::ErrorCode::TiffLossy},
    {"damaged_lzw", [] { return rgbPicture(16, 16, 5, std::vector<std::uint8_t>(200, 0xFF)).bytes(); }, graphics::ErrorCode::TiffLibrary},
    // Found by fuzzing: a value beyond the end would point into data we add.
    {"value_outside_the_file",
     [] {
         return withEntry(rgbPicture(4, 4, 1, std::vector<std::uint8_t>(48, 7)).bytes(), 258,
                          [](std::uint8_t* entry) { entry[11] = 0x7F; });
     },
     graphics::ErrorCode::TiffBadEntry, "258"},
    {"type_nobody_defines",
     [] {
         return withEntry(rgbPicture(4, 4, 1, std::vector<std::uint8_t>(48, 7)).entry(305, 4, {7}).bytes(), 305,
                          [](std::uint8_t* entry) { entry[2] = 99; });
     },
     graphics::ErrorCode::TiffBadEntry, "305"},
    // Found by fuzzing: a colour map over the directory's next pointer, so
    // that inverting the map broke the chain of directories.
    {"colour_map_over_the_directory",
     [] {
         const std::vector<std::uint8_t> file = palettePicture().bytes();
         const std::size_t nextPointer = directoryEnd(file) - 4;
         return withEntry(file, 320, [&](std::uint8_t* entry) { setLong(entry + 8, nextPointer - 4); });
     },
     graphics::ErrorCode::TiffBadEntry, "320"},
    {"colour_map_shared_with_another_value",
     [] {
         const std::vector<std::uint8_t> file = palettePicture().entry(65000, 3, {1, 2, 3, 4, 5, 6}).bytes();
         std::size_t map = 0;
         withEntry(file, 320, [&](std::uint8_t* entry) { map = entry[8] | (entry[9] << 8); });
         return withEntry(file, 65000, [&](std::uint8_t* entry) { setLong(entry + 8, map); });
     },
     graphics::ErrorCode::TiffBadEntry, "65000"},
    // Found by fuzzing: a predictor of three bytes, which libtiff ignores.
    {"predictor_libtiff_ignores",
     [] {
         TiffBytes t = rgbPicture(16, 16, 5, lzwOfZeros(800));
         t.bytesEntry(317, 1, {2, 0, 0});
         return t.bytes();
     },
     graphics::ErrorCode::TiffLayoutDisagrees},
    {"twelve_bits",
     [] {
         TiffBytes t = rgbPicture(4, 4, 1, std::vector<std::uint8_t>(72, 7));
         t.entry(258, 3, {12, 12, 12});
         return t.bytes();
     },
     graphics::ErrorCode::TiffDepth},
    {"cmyk",
     [] {
         TiffBytes t = rgbPicture(4, 4, 1, std::vector<std::uint8_t>(64, 7));
         t.entry(262, 3, {5}).entry(277, 3, {4}).entry(258, 3, {8, 8, 8, 8});
         return t.bytes();
     },
     graphics::ErrorCode::TiffPhotometric, "5"},
};

class TiffHostile : public ::testing::TestWithParam<Hostile> {};

TEST_P(TiffHostile, IsRefusedWithItsReason)
{
    const Refusal r = refusal(GetParam().make());
    EXPECT_EQ(r.reason, GetParam().reason) << r.text;
    EXPECT_NE(r.text.find(GetParam().argument), std::string::npos) << r.text;
}

INSTANTIATE_TEST_SUITE_P(Files, TiffHostile, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& row) { return std::string(row.param.name); });

// A picture whose compression has no bound of its own (ZSTD) may not decode
// to more than the budget or LZW's bound per byte of file, its pages
// together: 60 white pages of 3 MB in 18 KB are refused before any is decoded.
TEST(TiffBudget, PagesTogetherStayWithinWhatTheFileCanHold)
{
    testsupport::TempFolder folder;
    const std::string pages = folder.file("pages.tif");
    const std::string packed = folder.file("packed.tif");
    imagetools::run("/usr/bin/convert -size 1000x1000 xc:white -type TrueColor -depth 8 -duplicate 59 -compress none " +
                    imagetools::quoted(pages) + " && tiffcp -c zstd -r 1000 " + imagetools::quoted(pages) + " " +
                    imagetools::quoted(packed));
    tiffile::TiffImage image = tiffile::readTiff(testsupport::readFile(packed));
    ASSERT_LT(image.file.size(), 60u * 3000000u / 3500u);
    const std::size_t before = graphics::pixelMemoryBudget();
    graphics::setPixelMemoryBudget(4000000);
    const std::vector<std::uint8_t> untouched = image.file;
    EXPECT_THROW(tiffile::processTiff(image, colour::Rule{colour::Operation::Invert}, false), graphics::EPixelBudget);
    EXPECT_TRUE(image.file == untouched);
    EXPECT_TRUE(image.newBlocks.empty());
    graphics::setPixelMemoryBudget(before);
}

} // namespace
