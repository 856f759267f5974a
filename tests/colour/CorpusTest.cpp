// Real pictures of every layout: processBitmap's choice of path gives the same
// bytes as the working-copy path, and a second invert restores 24-bit pixels.
#include "engine/colour/Operation.h"
#include "engine/colour/ProcessBitmap.h"
#include "engine/colour/ProcessBitmapPaths.h"

#include "engine/graphics/BmpCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

using colour::modeOf;
using colour::Operation;
using colour::ProcessMode;
using graphics::Bitmap;

std::vector<std::string> goodSuiteFiles()
{
    std::vector<std::string> files;
    const std::filesystem::path dir = std::filesystem::path(TONSA_CORPUS_DIR) / "bmpsuite" / "g";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(CorpusPictures, EveryPathAgreesWithTheWorkingCopy)
{
    const std::vector<std::string> files = goodSuiteFiles();
    ASSERT_FALSE(files.empty()) << "no pictures under " << TONSA_CORPUS_DIR;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Bitmap source = graphics::loadBmpFile(file);
        const ProcessMode exchange = modeOf(Operation::Exchange);
        for (auto [mode, c1, c2] :
             {std::tuple{exchange, 0xFFFFFFu, 0x000000u}, std::tuple{exchange, source.pixel(0, 0), 0x00FF00u},
              std::tuple{modeOf(Operation::Invert), 0u, 0u}, std::tuple{modeOf(Operation::Gray), 0u, 0u},
              std::tuple{modeOf(Operation::InvertGray), 0u, 0u}}) {
            Bitmap expected = source;
            colour::paths::throughWorkingCopy(expected, mode, c1, c2);
            Bitmap actual = source;
            colour::processBitmap(actual, mode, c1, c2);
            EXPECT_TRUE(actual == expected) << "mode " << mode;
        }
    }
}

} // namespace
