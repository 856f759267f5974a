// SPDX-License-Identifier: GPL-2.0-or-later
// Damaged and hostile GIF files: each is refused with its reason, before any
// colour table changes.

#include "engine/gif/GifFile.h"
#include "engine/gif/GifProcess.h"
#include "engine/graphics/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// GIF89a, a 4 x 2 screen, a global table of 4 entries (or none), one frame of
// the screen's size whose LZW data (code size 2) is `data` as one sub-block.
std::vector<std::uint8_t> gifWith(const std::vector<std::uint8_t>& data, bool globalTable = true,
                                  std::uint16_t width = 4, std::uint16_t height = 2)
{
    std::vector<std::uint8_t> f{'G', 'I', 'F', '8', '9', 'a', 4, 0, 2, 0, std::uint8_t(globalTable ? 0x81 : 0), 0, 0};
    if (globalTable)
        f.insert(f.end(), {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    f.insert(f.end(), {0x2C, 0, 0, 0, 0, std::uint8_t(width), std::uint8_t(width >> 8), std::uint8_t(height),
                       std::uint8_t(height >> 8), 0, 2, std::uint8_t(data.size())});
    f.insert(f.end(), data.begin(), data.end());
    f.insert(f.end(), {0, 0x3B});
    return f;
}

// LZW with code size 2, least significant bit first: clear, the given
// codes, end. Codes widen as giflib reads them: after the code that takes the
// next free entry past 2^bits.
std::vector<std::uint8_t> lzw(const std::vector<unsigned>& codes)
{
    std::vector<std::uint8_t> out;
    std::uint32_t buffer = 0;
    int bits = 0;
    int width = 3;
    unsigned running = 6;
    const auto put = [&](unsigned code) {
        buffer |= code << bits;
        bits += width;
        while (bits >= 8) {
            out.push_back(std::uint8_t(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    };
    put(4);
    for (unsigned c : codes) {
        put(c);
        if (++running > (1u << width) && width < 12)
            ++width;
    }
    put(5);
    if (bits > 0)
        out.push_back(std::uint8_t(buffer));
    return out;
}

// Reads and inverts; the reason of the refusal (none when it went through).
std::optional<graphics::ErrorCode> refusal(const std::vector<std::uint8_t>& bytes)
{
    try {
        gif::GifFile file = gif::readGif(bytes);
        gif::processGif(file, colour::Rule{colour::Operation::Invert});
    } catch (const graphics::EInvalidGraphic& e) {
        EXPECT_EQ(e.code(), graphics::ErrorCode::InvalidGif) << e.what();
        EXPECT_EQ(e.cause().rfind("GIF: ", 0), 0u) << e.cause();
        return e.causeCode();
    }
    return std::nullopt;
}

struct Hostile {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    std::optional<graphics::ErrorCode> reason;
};

const Hostile kHostile[] = {
    {"sound_file_goes_through",
     [] {
         return gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}));
     },
     std::nullopt},
    {"not_gif", [] { return std::vector<std::uint8_t>{'G', 'I', 'F', '9', '0', 'a', 1, 0, 1, 0, 0, 0, 0}; },
     graphics::ErrorCode::GifNotGif},
    {"truncated",
     [] {
         std::vector<std::uint8_t> f = gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}));
         f.resize(f.size() - 4);
         return f;
     },
     graphics::ErrorCode::GifTruncated},
    {"no_trailer",
     [] {
         std::vector<std::uint8_t> f = gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}));
         f.pop_back();
         return f;
     },
     graphics::ErrorCode::GifTruncated},
    {"no_colour_table",
     [] {
         return gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}), false);
     },
     graphics::ErrorCode::GifNoColourTable},
    {"huge_frame_tiny_data",
     [] {
         return gifWith(lzw({0, 1}), true, 65535, 65535);
     },
     graphics::ErrorCode::GifTooDense},
    {"code_not_yet_in_table",
     [] {
         return gifWith(lzw({0, 15, 15, 15, 15, 15, 15, 15}));
     },
     graphics::ErrorCode::GifDamagedData},
    {"unknown_block",
     [] {
         std::vector<std::uint8_t> f = gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}));
         f.insert(f.end() - 1, 0x99);
         return f;
     },
     graphics::ErrorCode::GifUnknownBlock},
};

class GifHostile : public ::testing::TestWithParam<Hostile> {};

TEST_P(GifHostile, IsRefusedWithItsReason)
{
    EXPECT_EQ(refusal(GetParam().make()), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Files, GifHostile, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& row) { return std::string(row.param.name); });

// A pixel whose index lies beyond its (2-entry) table has no colour the
// table could give: the file is refused and its table left as it was.
TEST(GifIndices, BeyondTheTableIsRefusedAndNothingChanges)
{
    std::vector<std::uint8_t> bytes = gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}));
    bytes[10] = 0x80;                                             // a global table of 2 entries...
    bytes.erase(bytes.begin() + 13 + 6, bytes.begin() + 13 + 12); // ...of 6 bytes
    EXPECT_EQ(refusal(bytes), graphics::ErrorCode::GifIndexOutsideTable);
    gif::GifFile file = gif::readGif(bytes);
    EXPECT_ANY_THROW(gif::processGif(file, colour::Rule{colour::Operation::Invert}));
    EXPECT_TRUE(file.bytes == bytes);
}

} // namespace
