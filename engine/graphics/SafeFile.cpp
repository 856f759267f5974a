// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/SafeFile.h"

#include "engine/graphics/Errors.h"
#include "engine/graphics/FileIo.h"
#include "engine/graphics/FileMetadata.h"
#include "engine/graphics/TempFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace graphics {

using fileio::FileDescriptor;
using fileio::Piece;

namespace {

std::string fileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// How far a file has been written, and from where its write-back has not
// been started yet: kept across writes, so that a file written in many
// pieces (a band of rows at a time) has its write-back started as one
// written at once does.
struct WriteBackState {
    std::uint64_t written = 0;
    std::uint64_t started = 0;
};

// Starts writing back what was written so far, every few MB, so that the
// closing fsync has less left to wait for. Called with the bytes one write
// has put so far.
class WriteBack {
  public:
    WriteBack(int fd, WriteBackState& state) : fd_(fd), state_(state), base_(state.written) {}
    void operator()(std::uint64_t written)
    {
        constexpr std::uint64_t kStep = 8u << 20;
        state_.written = base_ + written;
        if (state_.written - state_.started >= kStep) {
            ::sync_file_range(fd_, static_cast<off_t>(state_.started),
                              static_cast<off_t>(state_.written - state_.started), SYNC_FILE_RANGE_WRITE);
            state_.started = state_.written;
        }
    }

  private:
    int fd_;
    WriteBackState& state_;
    std::uint64_t base_;
};

} // namespace

struct TempFile::State {
    LockedTarget target;
    std::string path;
    FileDescriptor fd;
    nlink_t targetLinks = 0;
    std::vector<Message> warnings;
    FileDescriptor replaced;
    WriteBackState writeBack;
    // A copy of path for the signal handlers, kept apart so that it can outlive
    // this object while a handler may still be reading it.
    std::unique_ptr<char[]> remembered;
    int slot = -1;
    bool done = false;

    explicit State(LockedTarget t) : target(std::move(t)) {}

    // Removes the file (unless it replaced its target) before the lock goes.
    ~State()
    {
        if (!done && !path.empty())
            ::unlink(path.c_str());
        forget();
    }

    [[noreturn]] void fail(int error) const { throw EFCreateError(target.requested(), error); }
    void create();

    void remember()
    {
        remembered = std::make_unique<char[]>(path.size() + 1);
        std::memcpy(remembered.get(), path.c_str(), path.size() + 1);
        slot = tempfiles::remember(remembered.get());
    }
    void forget()
    {
        tempfiles::forget(slot);
        slot = -1;
        if (tempfiles::ending()) // the process is ending; a handler may be reading it
            (void)remembered.release();
        remembered.reset();
    }
};

void TempFile::State::create()
{
    const std::string pattern = tempfiles::templateFor(target.folder(), fileNameOf(target.target()));
    for (;;) {
        {
            // Created and remembered with the ending signals held off, and
            // not at all once one has come: a handler then finds every file.
            const tempfiles::Creation creation;
            if (creation.stopped())
                fail(EINTR);
            path = pattern;
            fd = FileDescriptor(::mkostemps(path.data(), static_cast<int>(tempfiles::kSuffix.size()), O_CLOEXEC));
            if (!fd.valid()) {
                path.clear();
                fail(errno);
            }
            remember();
        }
        // Another run's cleanup may have taken the file between its creation
        // and the lock; then it is gone and a new one is made.
        struct stat st {};
        if (::flock(fd.get(), LOCK_EX) != 0)
            fail(errno);
        if (::fstat(fd.get(), &st) != 0)
            fail(errno);
        if (st.st_nlink > 0)
            return;
        forget();
    }
}

TempFile::TempFile(LockedTarget target) : state_(std::make_unique<State>(std::move(target)))
{
    State& s = *state_;
    tempfiles::removeStale(s.target.folder());
    s.create();
    if (s.target.exists()) {
        s.targetLinks = s.target.status().st_nlink;
        s.warnings =
            carryMetadata(s.target.status(), s.target.fd(), s.target.target(), s.fd.get(), s.target.requested());
    } else if (::fchmod(s.fd.get(), newFileMode()) != 0) {
        s.fail(errno);
    }
}

TempFile::TempFile(const std::string& path, const ReplaceOptions& options) : TempFile(LockedTarget(path, options)) {}

TempFile::TempFile(TempFile&&) noexcept = default;
TempFile& TempFile::operator=(TempFile&&) noexcept = default;
TempFile::~TempFile() = default;

int TempFile::fd() const
{
    return state_->fd.get();
}

const std::string& TempFile::path() const
{
    return state_->path;
}

const std::string& TempFile::target() const
{
    return state_->target.target();
}

const std::string& TempFile::folder() const
{
    return state_->target.folder();
}

nlink_t TempFile::targetLinks() const
{
    return state_->targetLinks;
}

const std::vector<Message>& TempFile::warnings() const
{
    return state_->warnings;
}

void TempFile::write(std::span<const std::span<const std::uint8_t>> pieces)
{
    std::vector<Piece> list;
    list.reserve(pieces.size());
    for (const auto& p : pieces)
        list.push_back({const_cast<std::uint8_t*>(p.data()), p.size()});
    errno = 0;
    if (!fileio::writeFully(fd(), list, WriteBack(fd(), state_->writeBack)))
        state_->fail(errno != 0 ? errno : ENOSPC);
}

void TempFile::copyFrom(int from, std::uint64_t offset, std::uint64_t size)
{
    errno = 0;
    if (!fileio::copyFully(from, offset, size, fd(), WriteBack(fd(), state_->writeBack)))
        state_->fail(errno != 0 ? errno : ENOSPC);
}

void TempFile::sync()
{
    if (::fsync(fd()) != 0)
        state_->fail(errno);
}

void TempFile::replaceTarget()
{
    State& s = *state_;
    // The last look before the rename: another program that replaced or
    // wrote the file since it was locked keeps what it wrote.
    if (!s.target.unchanged())
        throw EFCreateError(s.target.requested(), Message{ErrorCode::ChangedMeanwhile, {}});
    // Held open across the rename: the lock goes only once the new file is
    // in place, and the old file's blocks are freed when the caller closes it.
    s.replaced = s.target.takeFd();
    // Renamed while our own file's lock is held: another run's cleanup never
    // sees an unlocked temporary file of ours.
    if (::rename(s.path.c_str(), s.target.target().c_str()) != 0)
        s.fail(errno);
    s.done = true;
    s.forget();
    s.fd.close();
}

FileDescriptor TempFile::takeReplaced()
{
    return std::move(state_->replaced);
}

void syncFolder(const std::string& folder)
{
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

void replaceFile(const std::string& path, std::span<const std::span<const std::uint8_t>> pieces)
{
    TempFile temp(path);
    temp.write(pieces);
    temp.sync();
    temp.replaceTarget();
    syncFolder(temp.folder());
}

void replaceFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const std::span<const std::uint8_t> one[] = {bytes};
    replaceFile(path, std::span<const std::span<const std::uint8_t>>(one));
}

} // namespace graphics
