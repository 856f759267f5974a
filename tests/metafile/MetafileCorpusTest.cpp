// SPDX-License-Identifier: GPL-2.0-or-later
// Real metafiles written by other programs: each good one opens at its frame's
// size; each damaged one opens or is refused with the invalid-metafile message.
// None may crash or hang.

#include "engine/graphics/Errors.h"
#include "engine/metafile/EmfHeader.h"
#include "engine/metafile/MetafileRender.h"
#include "tests/support/Corpus.h"
#include "tests/support/TestName.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using metafile::Metafile;
using metafile::MetafileKind;
using testsupport::corpusFile;
using testsupport::corpusFiles;
using testsupport::testNameOf;

std::string testName(const testing::TestParamInfo<std::string>& row)
{
    return testNameOf(fs::path(row.param).stem().string());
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

INSTANTIATE_TEST_SUITE_P(Corpus, GoodEmf, testing::ValuesIn(corpusFiles("emf/good")), testName);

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

INSTANTIATE_TEST_SUITE_P(Corpus, CorruptedEmf, testing::ValuesIn(corpusFiles("emf/corrupted")), testName);

struct WmfCase {
    const char* name;
    const char* file; // under wmf/
    int width, height;
};

class CorpusWmf : public testing::TestWithParam<WmfCase> {};

// At its placeable box, or at the window its records set (the files without a
// placeable header); drawn when not too large for a test to draw quickly.
TEST_P(CorpusWmf, OpensAtItsSizeWithSomethingDrawn)
{
    const std::string path = corpusFile(std::string("wmf/") + GetParam().file);
    const Metafile m = Metafile::loadFile(path, MetafileKind::Windows);
    EXPECT_EQ(m.width(), GetParam().width);
    EXPECT_EQ(m.height(), GetParam().height);
    if (std::int64_t(m.width()) * m.height() > 4'000'000)
        return;
    const graphics::Bitmap b = metafile::renderMetafile(m);
    long inked = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            inked += b.pixel(x, y) != graphics::clWhite;
    EXPECT_GT(inked, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, CorpusWmf,
    testing::Values(WmfCase{"fulltest", "fulltest.wmf", 1056, 816},
                    WmfCase{"symbolFontTables", "symbol-font-tables.wmf", 567, 503},
                    WmfCase{"image81", "libreoffice/libreoffice_image81.wmf", 187, 56},
                    WmfCase{"stackframe", "libreoffice/libreoffice_OSS-Artwork-stackframe.wmf", 628, 304},
                    // No placeable header: the records' window at 96 per inch.
                    WmfCase{"wmf47243", "libreoffice/libreoffice_47243_wmf1.wmf", 757, 174},
                    WmfCase{"astable", "libreoffice/libreoffice_astable.wmf", 1276, 869},
                    WmfCase{"dbggfx0", "libreoffice/libreoffice_dbggfx0.wmf", 7645, 4351},
                    WmfCase{"problemcausing",
                            "libreoffice/libreoffice_problemcausing_200000620005A6F10001B215A12FD2C0.wmf", 14000,
                            4200},
                    WmfCase{"tdf104028", "libreoffice/libreoffice_tdf104028_pg2_image.wmf", 12711, 7299},
                    WmfCase{"visio", "libreoffice/libreoffice_visio_import_source.wmf", 5103, 2128}),
    [](const auto& row) { return std::string(row.param.name); });

// Real-world drawings: each opens, or is refused with a message that says why
// (one declares a 14.8 m frame, beyond what can be drawn).
class LibreOfficeEmf : public testing::TestWithParam<std::string> {};

TEST_P(LibreOfficeEmf, OpensOrIsRefusedWithAReason)
{
    try {
        const graphics::Bitmap b = metafile::renderMetafile(Metafile::loadFile(GetParam(), MetafileKind::Enhanced));
        EXPECT_GT(b.width(), 0);
    } catch (const graphics::GraphicsError& e) {
        EXPECT_STRNE(e.what(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, LibreOfficeEmf, testing::ValuesIn(corpusFiles("emf/libreoffice")), testName);

TEST(Corpus, IsPresent)
{
    EXPECT_EQ(corpusFiles("emf/good").size(), 177u);
    EXPECT_EQ(corpusFiles("emf/corrupted").size(), 20u);
    EXPECT_EQ(corpusFiles("emf/libreoffice").size(), 41u);
    EXPECT_EQ(corpusFiles("wmf/libreoffice").size(), 14u);
}

} // namespace
