// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/batch/PathParts.h"

#include <gtest/gtest.h>

namespace {

using namespace batch;

// The folder runs through the last slash and the name is the rest. The extension starts at the
// last dot of the name, so "/x.bmp/pic" has none. A bare ".bmp" counts as one. Only an ASCII
// ".bmp" in any case is accepted. A trailing space, another suffix or full-width letters are not.
TEST(PathParts, SplitsAtTheLastSlashAndDot)
{
    const struct {
        const char* path;
        const char* folder;
        const char* name;
        const char* extension;
        bool bmp;
    } cases[] = {
        {"/pics/a.bmp", "/pics/", "a.bmp", ".bmp", true},
        {"/pics/A.BMP", "/pics/", "A.BMP", ".BMP", true},
        {"/pics/a.Bmp", "/pics/", "a.Bmp", ".Bmp", true},
        {"a.bmp", "", "a.bmp", ".bmp", true},
        {"/x.bmp/pic", "/x.bmp/", "pic", "", false},
        {"/pics/archive.bmp.gz", "/pics/", "archive.bmp.gz", ".gz", false},
        {"/pics/.bmp", "/pics/", ".bmp", ".bmp", true},
        {"/pics/", "/pics/", "", "", false},
        {"", "", "", "", false},
        {"/画像/表.bmp", "/画像/", "表.bmp", ".bmp", true},
        {"/画像/表.ＢＭＰ", "/画像/", "表.ＢＭＰ", ".ＢＭＰ", false}, // full-width letters are not lower-cased
        {"/pics/a.bmp ", "/pics/", "a.bmp ", ".bmp ", false},
        {"/pics/a.bm", "/pics/", "a.bm", ".bm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // An empty path gives empty parts throughout, and a path ending in a slash has an empty
        // name and extension.
        EXPECT_EQ(folderPart(c.path), c.folder);
        EXPECT_EQ(fileNamePart(c.path), c.name);
        EXPECT_EQ(extensionPart(c.path), c.extension);
        EXPECT_EQ(hasBmpExtension(c.path), c.bmp);
    }
}

// folderPart and fileNamePart together must give back the path unchanged: with no slash, with only
// a slash, and with doubled slashes.
TEST(PathParts, FolderAndNameRebuildThePath)
{
    for (const char* path : {"/a/b/c.bmp", "rel/x", "noslash", "/", "//double//slash.bmp"})
        EXPECT_EQ(folderPart(path) + fileNamePart(path), path);
}

} // namespace
