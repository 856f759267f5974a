// SPDX-License-Identifier: GPL-2.0-or-later
// Real metafiles written by other programs: each good one opens at its frame's
// size; each damaged one opens or is refused with the invalid-metafile message.
// None may crash or hang.

#include "engine/graphics/Errors.h"
#include "engine/metafile/EmfHeader.h"
#include "engine/metafile/MetafileRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using metafile::Metafile;
using metafile::MetafileKind;

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> files;
    const fs::path dir = fs::path(TONSA_CORPUS_DIR) / folder;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string testName(const testing::TestParamInfo<std::string>& row)
{
    std::string name = fs::path(row.param).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class GoodEmf : public testing::TestWithParam<std::string> {};

TEST_P(GoodEmf, OpensAtItsFramesSize)
{
    const Metafile m = Metafile::loadFile(GetParam(), MetafileKind::Enhanced);
    const metafile::EmfHeader h = metafile::readEmfHeader(m.bytes());
    const graphics::Bitmap b = metafile::renderMetafile(m);
    EXPECT_EQ(b.width(), metafile::mulDiv(std::int64_t(h.frame.right) - h.frame.left, 96, 2540));
    EXPECT_EQ(b.height(), metafile::mulDiv(std::int64_t(h.frame.bottom) - h.frame.top, 96, 2540));
}

INSTANTIATE_TEST_SUITE_P(Corpus, GoodEmf, testing::ValuesIn(filesIn("emf/good")), testName);

class CorruptedEmf : public testing::TestWithParam<std::string> {};

TEST_P(CorruptedEmf, OpensOrIsInvalidMetafile)
{
    try {
        const graphics::Bitmap b = metafile::renderMetafile(Metafile::loadFile(GetParam(), MetafileKind::Enhanced));
        EXPECT_GE(b.width(), 0);
    } catch (const graphics::EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "メタファイルが不正です");
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorruptedEmf, testing::ValuesIn(filesIn("emf/corrupted")), testName);

struct WmfCase {
    const char* file;
    int width, height;
};

class CorpusWmf : public testing::TestWithParam<WmfCase> {};

TEST_P(CorpusWmf, OpensAtItsPlaceableBoxWithSomethingDrawn)
{
    const std::string path = std::string(TONSA_CORPUS_DIR) + "/wmf/" + GetParam().file;
    const graphics::Bitmap b = metafile::renderMetafile(Metafile::loadFile(path, MetafileKind::Windows));
    EXPECT_EQ(b.width(), GetParam().width);
    EXPECT_EQ(b.height(), GetParam().height);
    long inked = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            inked += b.pixel(x, y) != graphics::clWhite;
    EXPECT_GT(inked, 1000);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusWmf,
                         testing::Values(WmfCase{"fulltest.wmf", 1056, 816},
                                         WmfCase{"symbol-font-tables.wmf", 567, 503}),
                         [](const auto& row) {
                             return fs::path(row.param.file).stem().string() == "fulltest"
                                        ? std::string("fulltest")
                                        : std::string("symbolFontTables");
                         });

TEST(Corpus, IsPresent)
{
    EXPECT_EQ(filesIn("emf/good").size(), 177u);
    EXPECT_EQ(filesIn("emf/corrupted").size(), 20u);
}

} // namespace
