// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing files safely: permission bits and owner kept, links kept, refused
// targets untouched, a write that fails midway leaves the old file whole, and
// no temporary file is left behind.

#include "BmpBytes.h"
#include "ChildProcess.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "engine/graphics/SafeFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace graphics;
using testing_support::fileBytes;
using testing_support::TempFolder;
using testing_support::writeFile;

namespace {

constexpr uid_t kNobody = 65534;

const std::vector<std::uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<std::uint8_t> kNew = {'n', 'e', 'w', '!'};

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// Runs body in a child process, as an unprivileged user when we are root
// (root may write anything), and returns its exit status.
int inChild(bool unprivileged, const std::function<int()>& body)
{
    return testing_support::runInChild(body, [unprivileged] {
        return !(unprivileged && ::geteuid() == 0) || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
    });
}

// 0 when replacing path throws EFCreateError naming it, 1 when it succeeds.
int tryReplace(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    try {
        replaceFile(path, bytes);
        return 1;
    } catch (const EFCreateError& e) {
        return std::string(e.what()) == "ファイル " + path + " を作成できません" ? 0 : 3;
    }
}

} // namespace

TEST(SafeFile, NewFileGetsContentAndTheUsualMode)
{
    TempFolder folder;
    const std::string path = folder.file("表.bmp");
    replaceFile(path, kNew);
    EXPECT_EQ(fileBytes(path), kNew);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(modeOf(path) & 07777, 0666 & ~mask);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"表.bmp"});
}

TEST(SafeFile, KeepsPermissionBits)
{
    for (mode_t mode : {0600, 0640, 0604, 0755, 0660}) {
        TempFolder folder;
        const std::string path = folder.file("a.bmp");
        writeFile(path, kOld);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        replaceFile(path, kNew);
        EXPECT_EQ(fileBytes(path), kNew);
        EXPECT_EQ(modeOf(path) & 07777, mode) << std::oct << mode;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bmp"});
    }
}

TEST(SafeFile, KeepsTheOwnerWhereAllowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempFolder folder;
    const std::string path = folder.file("a.bmp");
    writeFile(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    replaceFile(path, kNew);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
}

TEST(SafeFile, SymbolicLinksKeepPointingAndTheirTargetGetsTheContent)
{
    struct Case {
        const char* name;
        std::string linkText; // relative to the folder, or absolute when it starts with '/'
    };
    TempFolder folder;
    const Case cases[] = {{"relative", "real.bmp"}, {"absolute", folder.file("real.bmp")}};
    for (const Case& c : cases) {
        writeFile(folder.file("real.bmp"), kOld);
        ASSERT_EQ(::chmod(folder.file("real.bmp").c_str(), 0640), 0);
        ::unlink(folder.file("link.bmp").c_str());
        ::unlink(folder.file("link2.bmp").c_str());
        ASSERT_EQ(::symlink(c.linkText.c_str(), folder.file("link.bmp").c_str()), 0);
        ASSERT_EQ(::symlink("link.bmp", folder.file("link2.bmp").c_str()), 0); // a chain of two

        replaceFile(folder.file("link2.bmp"), kNew);
        EXPECT_TRUE(S_ISLNK(modeOf(folder.file("link.bmp")))) << c.name;
        EXPECT_TRUE(S_ISLNK(modeOf(folder.file("link2.bmp")))) << c.name;
        EXPECT_EQ(fileBytes(folder.file("real.bmp")), kNew) << c.name;
        EXPECT_EQ(modeOf(folder.file("real.bmp")) & 07777, 0640u) << c.name;
        EXPECT_EQ(folder.names(), (std::vector<std::string>{"link.bmp", "link2.bmp", "real.bmp"})) << c.name;
    }
}

TEST(SafeFile, TargetTheUserMayNotWriteIsRefusedAndUntouched)
{
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
    };
    // As an ordinary user: a file of someone else that only its owner may
    // write, and a writable file in a folder the user may not change.
    const Case cases[] = {{"read-only file", 0644, 0777}, {"locked folder", 0666, 0755}};
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("a.bmp");
        writeFile(path, kOld);
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);
        if (::geteuid() != 0) {
            ASSERT_EQ(::chmod(path.c_str(), c.fileMode & 0555), 0);
        }
        EXPECT_EQ(inChild(true, [&] { return tryReplace(path, kNew); }), 0) << c.name;
        EXPECT_EQ(fileBytes(path), kOld) << c.name;
        EXPECT_EQ(modeOf(path) & 0777, ::geteuid() == 0 ? c.fileMode : (c.fileMode & 0555)) << c.name;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bmp"}) << c.name;
    }
}

TEST(SafeFile, WriteFailingMidwayLeavesTheOldFileWhole)
{
    TempFolder folder;
    const std::string path = folder.file("a.bmp");
    writeFile(path, kOld);
    const std::vector<std::uint8_t> big(1 << 20, 0xAB);
    // The child may write files of at most 64 KiB; the write then fails with EFBIG.
    const int status = inChild(false, [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 4;
        return tryReplace(path, big);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fileBytes(path), kOld);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bmp"}) << "the temporary file is removed";
}

TEST(SafeFile, RefusesToReplaceAFolder)
{
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.file("sub.bmp").c_str(), 0755), 0);
    EXPECT_EQ(tryReplace(folder.file("sub.bmp"), kNew), 0);
    EXPECT_EQ(tryReplace(folder.file("missing/a.bmp"), kNew), 0);
    EXPECT_EQ(tryReplace("", kNew), 0);
}

TEST(SafeFile, WritesPiecesInOrder)
{
    TempFolder folder;
    const std::vector<std::uint8_t> a = {1, 2}, b = {}, c = {3};
    const std::span<const std::uint8_t> pieces[] = {a, b, c};
    replaceFile(folder.file("p"), std::span<const std::span<const std::uint8_t>>(pieces));
    EXPECT_EQ(fileBytes(folder.file("p")), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(SafeFile, ReadWholeFile)
{
    TempFolder folder;
    writeFile(folder.file("a"), kOld);
    EXPECT_EQ(readWholeFile(folder.file("a")), kOld);
    writeFile(folder.file("empty"), {});
    EXPECT_TRUE(readWholeFile(folder.file("empty")).empty());
    EXPECT_THROW(readWholeFile(folder.file("none")), EFOpenError);
    EXPECT_THROW(readWholeFile(folder.path()), EFOpenError);
}
