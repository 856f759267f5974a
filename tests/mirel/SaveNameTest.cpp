// SPDX-License-Identifier: GPL-2.0-or-later
// Save As names: the extension after the last "/" becomes ".bmp".

#include "mirel/SaveName.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs the name the dialog returns with the name the save must write to.
struct NameCase {
    const char* chosen;
    const char* written;
};

class SaveNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(SaveNameTest, ReplacesOrAppendsBmp)
{
    EXPECT_EQ(mirel::withBmpExtension(QString::fromUtf8(GetParam().chosen)).toStdString(), GetParam().written);
}

// Only the text after the last "/" is searched for a dot, so "/pic.s/name" gets ".bmp" appended.
// Only the last extension is replaced, whatever its letter case. A leading-dot name and a trailing
// dot both count as an extension.
INSTANTIATE_TEST_SUITE_P(Cases, SaveNameTest,
                         testing::Values(NameCase{"/pics/b.emf", "/pics/b.bmp"}, NameCase{"/pics/a.bmp", "/pics/a.bmp"},
                                         NameCase{"/pics/name", "/pics/name.bmp"},
                                         NameCase{"/pic.s/name", "/pic.s/name.bmp"},
                                         NameCase{"/pics/a.b.c", "/pics/a.b.bmp"},
                                         NameCase{"/pics/表.EMF", "/pics/表.bmp"},
                                         NameCase{"/pics/.hidden", "/pics/.bmp"}, NameCase{"name.", "name.bmp"}));

TEST(FileNamePart, IsTheTextAfterTheLastSlash)
{
    EXPECT_EQ(mirel::fileNamePart(QStringLiteral("/pics/表.bmp")), QStringLiteral("表.bmp"));
    // Without a slash, the whole string is the file-name part.
    EXPECT_EQ(mirel::fileNamePart(QStringLiteral("plain.emf")), QStringLiteral("plain.emf"));
}

} // namespace
