// SPDX-License-Identifier: GPL-2.0-or-later
// The life of a replaced file around the write itself: read-only targets
// refused for everyone, extended attributes and ACLs carried over, hard links
// counted, temporary files removed when a signal ends the program and, when a
// killed run left one, by the next run in that folder (never one still being
// written). And reading: only regular files, refused at once otherwise.

#include "BmpBytes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/ReadFile.h"
#include "engine/graphics/SafeFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace graphics;
using testsupport::readFile;
using testsupport::TempFolder;
using testsupport::writeFile;

namespace {

const std::vector<std::uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<std::uint8_t> kNew = {'n', 'e', 'w', '!'};

// The exit code of body run in a child process (200 + signal when one ended
// it). A child that hangs is ended after timeoutSeconds and reported as 200 +
// SIGALRM.
int inChild(const std::function<int()>& body, unsigned timeoutSeconds = 30)
{
    return testsupport::runInChild(body, [timeoutSeconds] {
        ::alarm(timeoutSeconds);
        return true;
    });
}

std::string attribute(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(n));
}

// An access ACL in the kernel's xattr form: the owner rw, user nobody r, the
// group r, mask r, others nothing.
std::string accessAcl()
{
    std::string acl;
    const auto u16 = [&](unsigned v) { acl.push_back(char(v & 0xFF)), acl.push_back(char(v >> 8)); };
    const auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
    u32(2); // version
    const unsigned entries[][3] = {
        {1, 6, 0xFFFFFFFF}, {2, 4, 65534}, {4, 4, 0xFFFFFFFF}, {0x10, 4, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
    for (const auto& e : entries) {
        u16(e[0]);
        u16(e[1]);
        u32(e[2]);
    }
    return acl;
}

} // namespace

TEST(FileLifecycle, ATargetWithoutAnyWriteBitIsRefusedForEveryoneRootIncluded)
{
    for (mode_t mode : {0444, 0400, 0555, 0000}) {
        TempFolder folder;
        const std::string path = folder.file("a.bmp");
        writeFile(path, kOld);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        try {
            replaceFile(path, kNew);
            ADD_FAILURE() << "replaced a file of mode " << std::oct << mode;
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "ファイル " + path + " を作成できません");
            EXPECT_EQ(e.systemError(), EACCES);
        }
        EXPECT_EQ(readFile(path), kOld);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bmp"});
    }
}

TEST(FileLifecycle, ExtendedAttributesAndAclsAreCarriedOver)
{
    TempFolder folder;
    const std::string path = folder.file("a.bmp");
    writeFile(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const std::string acl = accessAcl();
    if (::setxattr(path.c_str(), "user.comment", "夕焼け", std::strlen("夕焼け"), 0) != 0 ||
        ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "no user attributes or ACLs on this file system";
    const std::string aclBefore = attribute(path, "system.posix_acl_access");
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    replaceFile(path, kNew);
    EXPECT_EQ(readFile(path), kNew);
    EXPECT_EQ(attribute(path, "user.comment"), "夕焼け");
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), aclBefore);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
}

TEST(FileLifecycle, OtherHardLinksAreCounted)
{
    TempFolder folder;
    writeFile(folder.file("a.bmp"), kOld);
    EXPECT_EQ(TempFile(folder.file("a.bmp")).targetLinks(), 1u);
    ASSERT_EQ(::link(folder.file("a.bmp").c_str(), folder.file("b.bmp").c_str()), 0);
    EXPECT_EQ(TempFile(folder.file("a.bmp")).targetLinks(), 2u);
    EXPECT_EQ(TempFile(folder.file("new.bmp")).targetLinks(), 0u);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

TEST(FileLifecycle, TheStepsReplaceTheTargetAndLeaveNothingElse)
{
    TempFolder folder;
    const std::string path = folder.file("a.bmp");
    writeFile(path, kOld);
    TempFile temp(path);
    EXPECT_EQ(temp.folder(), folder.path());
    const std::span<const std::uint8_t> pieces[] = {kNew};
    temp.write(pieces);
    temp.sync();
    EXPECT_EQ(readFile(path), kOld) << "untouched until the rename";
    temp.replaceTarget();
    syncFolder(temp.folder());
    EXPECT_EQ(readFile(path), kNew);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bmp"});
}

TEST(FileLifecycle, SignalsThatEndTheProgramRemoveItsTemporaryFile)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempFolder folder;
        const std::string path = folder.file("a.bmp");
        writeFile(path, kOld);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            TempFile temp(path);
            const std::vector<std::uint8_t> big(1 << 20, 7);
            const std::span<const std::uint8_t> pieces[] = {big};
            temp.write(pieces);
            (void)::write(ready[1], "x", 1);
            for (;;)
                ::pause();
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        EXPECT_EQ(folder.names().size(), 2u) << "the temporary file is there while writing";
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "the signal still ends the program";
        EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bmp"}) << "signal " << signal;
        EXPECT_EQ(readFile(path), kOld);
    }
}

TEST(FileLifecycle, AStaleTemporaryFileIsRemovedByTheNextRunButALiveOneIsNot)
{
    TempFolder folder;
    writeFile(folder.file("a.bmp"), kOld);
    const std::string stale = folder.file(".a.bmp.Ab12Cd.tonsa-part");
    const std::string live = folder.file(".b.bmp.Xy34Zw.tonsa-part");
    const std::string look = folder.file(".c.bmp.backup"); // someone else's hidden file
    writeFile(stale, kOld);
    writeFile(live, kOld);
    writeFile(look, kOld);
    // A writer in another run holds its lock (a lock of another open file
    // counts as another holder, even in this process).
    const int held = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    replaceFile(folder.file("a.bmp"), kNew);
    EXPECT_EQ(folder.names(), (std::vector<std::string>{".b.bmp.Xy34Zw.tonsa-part", ".c.bmp.backup", "a.bmp"}));
    ::close(held);
}

TEST(FileLifecycle, OnlyRegularFilesAreRead)
{
    TempFolder folder;
    const std::string fifo = folder.file("pipe.bmp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", folder.file("zero.bmp").c_str()), 0);
    ASSERT_EQ(::mkdir(folder.file("dir.bmp").c_str(), 0755), 0);
    for (const std::string& path : {fifo, folder.file("zero.bmp"), folder.file("dir.bmp"), std::string("/dev/null")}) {
        // Blocking on a pipe without a writer would end the child by its alarm.
        const int status = inChild([&] {
            int refused = 0;
            try {
                (void)loadBmpFile(path);
            } catch (const EFOpenError&) {
                ++refused;
            }
            try {
                (void)readWholeFile(path);
            } catch (const EFOpenError&) {
                ++refused;
            }
            return refused;
        });
        EXPECT_EQ(status, 2) << path;
    }
}

TEST(FileLifecycle, AHugeDeclaredPictureIsRefusedBeforeAnythingIsAllocated)
{
    struct Case {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        std::uint32_t compression;
        std::size_t streamBytes;
    };
    // RLE8 of 4 MB declaring 32768 x 32768 (1 GiB of pixels past the budget),
    // a 100-byte RLE8 stream claiming 30000 x 30000 (more than its bytes can
    // describe), and a plain 24-bit header of 40000 x 40000.
    const Case cases[] = {{"rle past the budget", 32768, 32768, 1, 4u << 20},
                          {"rle past its bytes", 30000, 30000, 1, 100},
                          {"plain past the budget", 40000, 40000, 0, 100}};
    for (const Case& c : cases) {
        TempFolder folder;
        bmptest::BmpFields f;
        f.width = c.width;
        f.height = c.height;
        f.bitsPerPixel = c.compression == 1 ? 8 : 24;
        f.compression = c.compression;
        if (c.compression == 1)
            f.palette = {0x000000, 0xFFFFFF};
        f.pixels.assign(c.streamBytes, 0);
        writeFile(folder.file("big.bmp"), bmptest::bmpBytes(f));
        const int status = inChild([&] {
            // The peak grows from what the child shares with this process.
            rusage before{};
            ::getrusage(RUSAGE_SELF, &before);
            try {
                (void)loadBmpFile(folder.file("big.bmp"));
                return 1;
            } catch (const EOutOfResources&) {
            } catch (const EInvalidGraphic&) {
            }
            rusage after{};
            ::getrusage(RUSAGE_SELF, &after);
            return after.ru_maxrss - before.ru_maxrss < 100 * 1024 ? 0 : 2; // KiB
        });
        EXPECT_EQ(status, 0) << c.name;
    }
}
