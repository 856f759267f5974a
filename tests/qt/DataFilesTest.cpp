// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt/DataFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A prefix with bin/ and share/tonsa/, as an install lays it out.
struct Prefix {
    // QTemporaryDir deletes its whole tree when the Prefix goes, so every test starts from its own
    // empty prefix and leaves nothing behind.
    QTemporaryDir root;
    QString bin() const { return root.filePath(QStringLiteral("bin")); }
    QString share() const { return root.filePath(QStringLiteral("share/tonsa")); }

    Prefix()
    {
        // mkpath also creates missing parents, so the second call makes share, share/tonsa and
        // share/tonsa/translations; bin starts out empty.
        QDir(root.path()).mkpath(QStringLiteral("bin"));
        QDir(root.path()).mkpath(QStringLiteral("share/tonsa/translations"));
    }
    // Opening for writing creates an empty file, which is enough for a file to exist; the QFile
    // closes it on return.
    static void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
};

// The same name is present in both places and the bin copy is expected, so beside the program is
// looked at before share.
TEST(DataFiles, AFileBesideTheProgramWins)
{
    Prefix prefix;
    Prefix::touch(prefix.bin() + QStringLiteral("/Help.qch"));
    Prefix::touch(prefix.share() + QStringLiteral("/Help.qch"));
    EXPECT_EQ(platform::dataFilePathFrom(prefix.bin(), QStringLiteral("Help.qch")),
              prefix.bin() + QStringLiteral("/Help.qch"));
}

TEST(DataFiles, AnInstalledFileIsFoundUnderShare)
{
    Prefix prefix;
    Prefix::touch(prefix.share() + QStringLiteral("/translations/x_en.qm"));
    // Only bin is passed in, yet the sibling share/tonsa is searched, and the relative name keeps
    // its translations/ part.
    EXPECT_EQ(platform::dataFilePathFrom(prefix.bin(), QStringLiteral("translations/x_en.qm")),
              prefix.share() + QStringLiteral("/translations/x_en.qm"));
}

// With the file in neither place, the result is still the path beside the program.
TEST(DataFiles, AMissingFileIsNamedBesideTheProgram)
{
    Prefix prefix;
    EXPECT_EQ(platform::dataFilePathFrom(prefix.bin(), QStringLiteral("Help.qch")),
              prefix.bin() + QStringLiteral("/Help.qch"));
}

} // namespace
