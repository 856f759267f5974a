// SPDX-License-Identifier: GPL-2.0-or-later
// Metafiles read from disk: the header is checked on the first bytes before
// the file is read whole, so hostile files (a huge file of zeros, a link to a
// device) are refused at once with little memory.

#include "engine/graphics/Errors.h"
#include "engine/metafile/Metafile.h"
#include "tests/metafile/MetafileFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using metafile::Metafile;
using metafile::MetafileKind;

// 0: body refused the file as expected, within the alarm and with at most
// 100 MB of memory; 1: accepted; 2: too much memory; 102: another exception;
// 200 + signal: ended.
int refusedInChild(const std::function<void()>& body)
{
    return testsupport::runInChild([&] {
        ::alarm(30); // a hang becomes a failure
        // The peak grows from what the child shares with this process.
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        try {
            body();
            return 1;
        } catch (const graphics::GraphicsError&) {
        }
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        return after.ru_maxrss - before.ru_maxrss < 100 * 1024 ? 0 : 2; // KiB
    });
}

} // namespace

TEST(MetafileFile, HostileFilesAreRefusedBeforeTheyAreReadWhole)
{
    testsupport::TempFolder folder;
    // A sparse gigabyte of zeros: no disk space, but a read would take it all.
    const std::string zeros = folder.file("zeros.wmf");
    const int fd = ::open(zeros.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
    ::close(fd);
    ASSERT_EQ(::symlink("/dev/zero", folder.file("zero.wmf").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", folder.file("zero.emf").c_str()), 0);
    ASSERT_EQ(::mkfifo(folder.file("pipe.emf").c_str(), 0644), 0);

    struct Case {
        std::string file;
        MetafileKind kind;
    };
    const Case cases[] = {{zeros, MetafileKind::Windows},
                          {zeros, MetafileKind::Enhanced},
                          {folder.file("zero.wmf"), MetafileKind::Windows},
                          {folder.file("zero.emf"), MetafileKind::Enhanced},
                          {folder.file("pipe.emf"), MetafileKind::Enhanced}};
    for (const Case& c : cases)
        EXPECT_EQ(refusedInChild([&] { (void)Metafile::loadFile(c.file, c.kind); }), 0) << c.file;
}

TEST(MetafileFile, AValidHeaderOnAFileAboveTheLimitIsRefused)
{
    testsupport::TempFolder folder;
    const std::vector<std::uint8_t> header = fixtures::EmfBuilder(10, 10).bytes();
    const std::string path = folder.file("big.emf");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, header.data(), header.size()), static_cast<ssize_t>(header.size()));
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(Metafile::kMaxFileBytes + 1)), 0);
    ::close(fd);
    EXPECT_THROW(Metafile::loadFile(path, MetafileKind::Enhanced), graphics::EOutOfResources);
    // The same header in a file of its own size is read.
    const std::string small = folder.file("small.emf");
    const int sfd = ::open(small.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(sfd, 0);
    ASSERT_EQ(::write(sfd, header.data(), header.size()), static_cast<ssize_t>(header.size()));
    ::close(sfd);
    EXPECT_EQ(Metafile::loadFile(small, MetafileKind::Enhanced).width(), 10);
}
