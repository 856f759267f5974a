// SPDX-License-Identifier: GPL-2.0-or-later
// Replacing files safely: permission bits and owner kept, links kept, refused
// targets untouched, a write that fails midway leaves the old file whole, and
// no temporary file is left behind.

#include "BmpBytes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "engine/graphics/SafeFile.h"
#include "engine/graphics/TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <thread>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace graphics;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;
using testsupport::writeText;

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
    return testsupport::runInChild(body, [unprivileged] {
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
    EXPECT_EQ(readFile(path), kNew);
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
        EXPECT_EQ(readFile(path), kNew);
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
        EXPECT_EQ(readFile(folder.file("real.bmp")), kNew) << c.name;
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
        EXPECT_EQ(readFile(path), kOld) << c.name;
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
    EXPECT_EQ(readFile(path), kOld);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bmp"}) << "the temporary file is removed";
}

TEST(SafeFile, RefusesToReplaceAFolder)
{
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.file("sub.bmp").c_str(), 0755), 0);
    EXPECT_EQ(tryReplace(folder.file("sub.bmp"), kNew), 0);
    EXPECT_EQ(tryReplace(folder.path() + "/missing/a.bmp", kNew), 0);
    EXPECT_EQ(tryReplace("", kNew), 0);
}

TEST(SafeFile, WritesPiecesInOrder)
{
    TempFolder folder;
    const std::vector<std::uint8_t> a = {1, 2}, b = {}, c = {3};
    const std::span<const std::uint8_t> pieces[] = {a, b, c};
    replaceFile(folder.file("p"), std::span<const std::span<const std::uint8_t>>(pieces));
    EXPECT_EQ(readFile(folder.file("p")), (std::vector<std::uint8_t>{1, 2, 3}));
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

// Two writers, links, odd names, metadata: the file layer under the ways
// people and other programs really use it.
namespace {

std::optional<ErrorCode> causeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const GraphicsError& e) {
        return e.causeCode();
    }
    return std::nullopt;
}

struct MeanwhileCase {
    const char* name;
    std::function<void(const std::string&)> act; // another program, between our read and our rename
    std::vector<std::uint8_t> left;              // what the file then holds
};

class AnotherWriter : public testing::TestWithParam<MeanwhileCase> {};

TEST_P(AnotherWriter, KeepsWhatItWroteAndOurFileGoes)
{
    TempFolder folder;
    const std::string path = folder.file("a.bmp");
    writeFile(path, kOld);
    std::optional<TempFile> temp;
    temp.emplace(LockedTarget(path));
    temp->write(std::vector<std::span<const std::uint8_t>>{kNew});
    temp->sync();
    GetParam().act(path);
    EXPECT_EQ(causeOf([&] { temp->replaceTarget(); }), ErrorCode::ChangedMeanwhile);
    temp.reset(); // ours is removed with the object
    if (!GetParam().left.empty())
        EXPECT_EQ(readFile(path), GetParam().left);
    else
        EXPECT_FALSE(std::filesystem::exists(path));
    for (const std::string& name : folder.names())
        EXPECT_EQ(name.find(".tonsa-part"), std::string::npos) << name;
}

const MeanwhileCase kMeanwhile[] = {
    {"written_in_place",
     [](const std::string& path) {
         const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
         ASSERT_EQ(::write(fd, "+", 1), 1);
         ::close(fd);
     },
     {'o', 'l', 'd', '+'}},
    {"replaced_by_rename",
     [](const std::string& path) {
         writeText(path + ".x", "theirs");
         ASSERT_EQ(::rename((path + ".x").c_str(), path.c_str()), 0);
     },
     {'t', 'h', 'e', 'i', 'r', 's'}},
    {"removed",
     [](const std::string& path) { ASSERT_EQ(::unlink(path.c_str()), 0); },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Meanwhile, AnotherWriter, testing::ValuesIn(kMeanwhile),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Lock, ASecondWriterWaitsAndThenReadsWhatTheFirstWrote)
{
    TempFolder folder;
    const std::string path = folder.file("a.bmp");
    writeFile(path, kOld);
    std::optional<TempFile> first;
    first.emplace(LockedTarget(path));
    std::vector<std::uint8_t> seenBySecond;
    std::thread second([&] {
        const LockedTarget locked(path); // waits for the first to replace the file
        seenBySecond = readWholeFile(locked.fd(), path);
    });
    first->write(std::vector<std::span<const std::uint8_t>>{kNew});
    first->sync();
    first->replaceTarget();
    first.reset(); // the replaced file, and its lock, go
    second.join();
    EXPECT_EQ(seenBySecond, kNew);
}

TEST(Lock, ASecondWriterGivesUpAfterItsWaitWithInUse)
{
    TempFolder folder;
    const std::string path = folder.file("a.bmp");
    writeFile(path, kOld);
    const LockedTarget first(path);
    EXPECT_EQ(causeOf([&] { LockedTarget(path, {Links::FollowToTarget, std::chrono::milliseconds(20)}); }),
              ErrorCode::InUse);
    EXPECT_EQ(readFile(path), kOld);
}

// The kernel's protected_symlinks rule: in a sticky folder everyone may write
// to, only links of the user or of the folder's owner are followed.
TEST(Links, AStrangersLinkInAStickyPublicFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a link to another user";
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.file("public").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(folder.file("public").c_str(), 01777), 0);
    const std::string victim = folder.file("victim.bmp");
    writeFile(victim, kOld);
    const std::string planted = folder.file("public/x.bmp");
    ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(causeOf([&] { replaceFile(planted, kNew); }), ErrorCode::ProtectedLink);
    EXPECT_EQ(readFile(victim), kOld);

    ASSERT_EQ(::lchown(planted.c_str(), 0, 0), 0); // the user's own link is followed
    replaceFile(planted, kNew);
    EXPECT_EQ(readFile(victim), kNew);
    EXPECT_TRUE(S_ISLNK(modeOf(planted)));
}

// Writing into an output folder: the entry is replaced as an entry, so a link
// there (pointing anywhere, or nowhere) never sends the content elsewhere.
TEST(Links, AnOutputEntryIsReplacedNeverFollowed)
{
    TempFolder folder;
    const std::string elsewhere = folder.file("elsewhere.bmp");
    writeFile(elsewhere, kOld);
    const struct {
        const char* name;
        std::string linkTo;
    } cases[] = {{"to_a_file", elsewhere}, {"dangling", folder.file("nowhere.bmp")}};
    for (const auto& c : cases) {
        const std::string entry = folder.file("out.bmp");
        ::unlink(entry.c_str());
        ASSERT_EQ(::symlink(c.linkTo.c_str(), entry.c_str()), 0);
        TempFile temp(entry, {Links::ReplaceEntry});
        temp.write(std::vector<std::span<const std::uint8_t>>{kNew});
        temp.replaceTarget();
        EXPECT_TRUE(S_ISREG(modeOf(entry))) << c.name;
        EXPECT_EQ(readFile(entry), kNew) << c.name;
        EXPECT_EQ(readFile(elsewhere), kOld) << c.name;
        EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere.bmp"))) << c.name;
    }
}

TEST(Refusals, SayWhy)
{
    TempFolder folder;
    const std::string readOnly = folder.file("ro.bmp");
    writeFile(readOnly, kOld);
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    EXPECT_EQ(causeOf([&] { replaceFile(readOnly, kNew); }), ErrorCode::ReadOnly);
    const std::string fifo = folder.file("pipe.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(causeOf([&] { replaceFile(fifo, kNew); }), ErrorCode::NotRegularFile);
    EXPECT_EQ(causeOf([&] { (void)readWholeFile(fifo); }), ErrorCode::NotRegularFile);
}

// Any name, however long and whatever its bytes, gets a temporary file that a
// later run recognises as ours (and removes when a kill left it).
TEST(TemporaryNames, AreRecognisableForAnyName)
{
    const std::string names[] = {
        "a.bmp",
        std::string(255, 'x'),
        std::string(255, '\xE9'),                 // Latin-1 bytes: no UTF-8 at all
        std::string(3, 'a') + std::string(252, '\x80'), // continuation bytes only after the start
        [] {
            std::string s;
            while (s.size() + 3 <= 255)
                s += "\xE7\x94\xBB"; // 画
            return s;
        }(),
    };
    for (const std::string& name : names) {
        std::string made = tempfiles::templateFor("/f", name).substr(3);
        EXPECT_LE(made.size(), 255u) << name.size();
        std::replace(made.begin(), made.end(), 'X', 'q');
        EXPECT_TRUE(tempfiles::isTempFileName(made)) << made;
        EXPECT_GT(made.find(".qqqqqq.tonsa-part"), 1u) << "the target's name is in it: " << made;
    }
    EXPECT_TRUE(tempfiles::isTempFileName("..AbCdEf.tonsa-part")) << "what earlier versions left";
    EXPECT_FALSE(tempfiles::isTempFileName("x.tonsa-part"));
    EXPECT_FALSE(tempfiles::isTempFileName("picture.bmp"));
}

int flagsOf(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    int flags = 0;
    ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
    ::close(fd);
    return flags;
}

bool setFlags(const std::string& path, int add)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    int flags = 0;
    const bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= add, true) &&
                    ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

TEST(Metadata, InodeFlagsAreKept)
{
    TempFolder folder;
    const std::string path = folder.file("a.bmp");
    writeFile(path, kOld);
    if (!setFlags(path, FS_NODUMP_FL | FS_NOATIME_FL))
        GTEST_SKIP() << "the file system has no inode flags";
    TempFile temp(path);
    EXPECT_TRUE(temp.warnings().empty());
    temp.write(std::vector<std::span<const std::uint8_t>>{kNew});
    temp.replaceTarget();
    EXPECT_EQ(flagsOf(path) & (FS_NODUMP_FL | FS_NOATIME_FL), FS_NODUMP_FL | FS_NOATIME_FL);
}

// An ordinary user rewriting a file of root's in a folder they may write to:
// the new file is theirs, and a flag only root may set is lost. Both are said.
TEST(Metadata, WhatCannotBeKeptIsAWarning)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to set the scene";
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const std::string path = folder.file("a.bmp");
    writeFile(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const bool journalled = setFlags(path, FS_JOURNAL_DATA_FL);
    const int code = inChild(true, [&] {
        TempFile temp(path);
        bool owner = false;
        bool flags = false;
        for (const Message& m : temp.warnings()) {
            owner = owner || (m.code == ErrorCode::OwnerNotKept && m.arguments.at(1) == "root:root");
            flags = flags || (m.code == ErrorCode::FlagsNotKept && m.arguments.at(1) == "j");
        }
        return owner && (flags || !journalled) ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

} // namespace
