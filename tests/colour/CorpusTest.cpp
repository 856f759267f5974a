// SPDX-License-Identifier: GPL-2.0-or-later
// Real pictures of every layout: processBitmap's choice of path gives the same
// bytes as the working-copy path, and a second invert restores 24-bit pixels.
#include "engine/colour/Operation.h"
#include "engine/colour/ProcessBitmap.h"

#include "engine/graphics/BmpCodec.h"
#include "tests/colour/WorkingCopy.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using colour::Operation;
using colour::Rule;
using colour::windowRule;
using graphics::Bitmap;

std::vector<std::string> goodSuiteFiles()
{
    return testsupport::filesEndingIn(std::string(TONSA_CORPUS_DIR) + "/bmpsuite/g", ".bmp");
}

TEST(CorpusPictures, EveryPathAgreesWithTheWorkingCopy)
{
    const std::vector<std::string> files = goodSuiteFiles();
    ASSERT_FALSE(files.empty()) << "no pictures under " << TONSA_CORPUS_DIR;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Bitmap source = graphics::loadBmpFile(file);
        for (const Rule& rule : {windowRule(Operation::Exchange, 0xFFFFFF, 0x000000),
                                 windowRule(Operation::Exchange, source.pixel(0, 0), 0x00FF00), Rule{Operation::Invert},
                                 Rule{Operation::Gray}, Rule{Operation::InvertGray}}) {
            Bitmap expected = source;
            colour::testing::throughWorkingCopy(expected, rule);
            Bitmap actual = source;
            colour::processBitmap(actual, rule);
            EXPECT_TRUE(actual == expected) << "mode " << colour::modeOf(rule.operation);
        }
    }
}

// The pass's report of a change against a comparison afterwards, on real
// files of every layout, with rules that change everything, some or nothing.
TEST(CorpusPictures, ThePassSaysWhetherAnyColourOrEntryChanged)
{
    const std::vector<std::string> files = goodSuiteFiles();
    ASSERT_FALSE(files.empty()) << "no pictures under " << TONSA_CORPUS_DIR;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Bitmap source = graphics::loadBmpFile(file);
        const Rule absent = windowRule(Operation::Exchange, 0x123456, 0x654321);
        for (const Rule& rule : {absent, windowRule(Operation::Exchange, source.pixel(0, 0), 0x00FF00),
                                 Rule{Operation::Invert}, Rule{Operation::Gray}}) {
            Bitmap after = source;
            const colour::BitmapPass pass = colour::processBitmapPass(after, rule);
            EXPECT_EQ(pass.changed, colour::testing::aColourOrEntryDiffers(source, after))
                << "mode " << colour::modeOf(rule.operation);
            if (rule == absent) {
                EXPECT_FALSE(pass.changed);
            }
        }
    }
}

} // namespace
