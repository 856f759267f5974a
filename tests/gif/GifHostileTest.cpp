// Damaged and hostile GIF files: each is refused with its reason, before any
// colour table changes.

#include "engine/gif/GifFile.h"
#include "engine/gif/GifProcess.h"
#include "engine/graphics/Errors.h"

#include <gtest/gtest.h>

#include <functional>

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

std::string refusal(const std::vector<std::uint8_t>& bytes)
{
    try {
        gif::GifFile file = gif::readGif(bytes);
        gif::processGif(file, colour::Rule{colour::Operation::Invert});
    } catch (const graphics::EInvalidGraphic& e) {
        return e.what();
    }
    return "";
}

struct Hostile {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    const char* reason;
};

const Hostile kHostile[] = {
    {"sound_file_goes_through",
     [] {
         return gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}));
     },
     ""},
    {"not_gif", [] { return std::vector<std::uint8_t>{'G', 'I', 'F', '9', '0', 'a', 1, 0, 1, 0, 0, 0, 0}; },
     "not a GIF"},
    {"truncated",
     [] {
         std::vector<std::uint8_t> f = gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}));
         f.resize(f.size() - 4);
         return f;
     },
     "ends inside"},
    {"no_trailer",
     [] {
         std::vector<std::uint8_t> f = gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}));
         f.pop_back();
         return f;
     },
     "ends inside"},
    {"no_colour_table",
     [] {
         return gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}), false);
     },
     "no colour table"},
    {"huge_frame_tiny_data",
     [] {
         return gifWith(lzw({0, 1}), true, 65535, 65535);
     },
     "more pixels than"},
    {"code_not_yet_in_table",
     [] {
         return gifWith(lzw({0, 15, 15, 15, 15, 15, 15, 15}));
     },
     "damaged"},
    {"unknown_block",
     [] {
         std::vector<std::uint8_t> f = gifWith(lzw({0, 1, 2, 3, 0, 1, 2, 3}));
         f.insert(f.end() - 1, 0x99);
         return f;
     },
     "unknown block"},
};

class GifHostile : public ::testing::TestWithParam<Hostile> {};

TEST_P(GifHostile, IsRefusedWithItsReason)
{
    const std::string message = refusal(GetParam().make());
    if (*GetParam().reason == '\0') {
        EXPECT_EQ(message, "");
        return;
    }
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    EXPECT_EQ(message.rfind("GIF: ", 0), 0u) << message;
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
    EXPECT_NE(refusal(bytes).find("beyond its colour table"), std::string::npos) << refusal(bytes);
    gif::GifFile file = gif::readGif(bytes);
    EXPECT_ANY_THROW(gif::processGif(file, colour::Rule{colour::Operation::Invert}));
    EXPECT_TRUE(file.bytes == bytes);
}

} // namespace
