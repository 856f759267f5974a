// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Replacing a file without ever leaving a partial one under its name, without
// losing another writer's content, and without being led elsewhere by links.
//
// replaceFile does it in one call. The steps are public for callers that read
// the file they replace, and for callers that replace many files together
// (write every temporary file, make them durable with one sync, then rename
// each):
//   LockedTarget target(path);       checks the target and locks it: another
//                                    run of ours waits until it is replaced
//   ... read the old content from target.fd() ...
//   TempFile temp(std::move(target)); creates a temporary file beside it
//                                    carrying the target's metadata
//   temp.write(pieces); temp.sync(); content, made durable
//   temp.replaceTarget();            checks the target is still the file that
//                                    was locked, renames over it
//   syncFolder(temp.folder());       the rename made durable

#include "engine/graphics/ErrorText.h"
#include "engine/graphics/FileIo.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace graphics {

enum class Links {
    // Rewriting a file in place: symbolic links on the way are followed and
    // kept, and the file they lead to is replaced. A link the kernel's
    // protected_symlinks rule would not follow (in a sticky folder that
    // everyone may write to, owned by neither the user nor the folder's owner)
    // is refused.
    FollowToTarget,
    // Writing a new file into a folder: the entry of that name is replaced,
    // whatever it is; a symbolic link there is replaced, never followed.
    ReplaceEntry,
};

struct ReplaceOptions {
    Links links = Links::FollowToTarget;
    // How long to wait for another writer of ours that holds the target.
    std::chrono::milliseconds lockWait{10000};
};

// What tells one state of a file from another: a replaced file has another
// inode, a file written in place another size or time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileIdentity of(const struct stat& st);
    bool sameFile(const struct stat& st) const;
    bool sameState(const struct stat& st) const;
};

// The file a replacement is for, checked and, when it exists, held: an
// exclusive flock on it from now until it is replaced, so that two of our
// runs on one file take turns (each reads what the other wrote) instead of
// one silently undoing the other. Refused with EFCreateError naming the path,
// nothing touched: a target that is not a regular file, one without any write
// permission bit (read-only for everyone, root included), one the user may not
// write, a folder the user may not write in, a protected link, a target held
// longer than the options' wait ("in use").
class LockedTarget {
  public:
    explicit LockedTarget(const std::string& path, const ReplaceOptions& options = {});
    LockedTarget(LockedTarget&&) noexcept;
    LockedTarget& operator=(LockedTarget&&) noexcept;
    ~LockedTarget();

    const std::string& requested() const; // the path as given
    const std::string& target() const;    // the file to replace, links followed
    const std::string& folder() const;    // where it is
    bool exists() const;
    // The target, open for reading, locked; -1 when it does not exist, or when
    // it is a new file's entry (ReplaceEntry) that nobody reads.
    int fd() const;
    // The target's status when it was locked (meaningless when !exists()).
    const struct stat& status() const;

  private:
    friend class TempFile;
    Links links() const;
    // Whether the target is still the file, in the state, that was locked.
    bool unchanged() const;
    // The descriptor (the lock goes with it), or a new one on the old file.
    fileio::FileDescriptor takeFd();

    struct State;
    std::unique_ptr<State> state_;
};

// A temporary file in the target's folder that is removed unless it replaced
// its target: on destruction, and when SIGINT, SIGTERM or SIGHUP ends the
// program (where the program left their handling at the default). It holds an
// exclusive flock of its own while it exists, so that the cleanup of temporary
// files left by killed runs (done here, once per folder and process) never
// takes it.
class TempFile {
  public:
    // The metadata is carried over now, before any content, so that one sync
    // of the content makes it durable too: the permission bits; the owner and
    // group where the user may set them; the extended attributes (ACLs among
    // them) where the file system and the user's rights allow; the inode flags
    // the user may set (chattr's d, A, c, C, s, u, S, t, j). What cannot be
    // kept is listed in warnings(). A new file gets the bits of the process's
    // umask.
    explicit TempFile(LockedTarget target);
    explicit TempFile(const std::string& path, const ReplaceOptions& options = {});
    TempFile(TempFile&&) noexcept;
    TempFile& operator=(TempFile&&) noexcept;
    ~TempFile();

    int fd() const;
    const std::string& path() const;   // the temporary file
    const std::string& target() const; // the file it replaces, links followed
    const std::string& folder() const; // where both are
    // Names of the target: 0 for a new file, above 1 when other hard links
    // share it; those names keep the old content.
    nlink_t targetLinks() const;
    // What of the target's metadata the new file could not take (owner and
    // group without the right to set them, inode flags): one message each,
    // for the user to read as a warning.
    const std::vector<Message>& warnings() const;

    // Appends the pieces in order, straight from where they lie. EFCreateError
    // (with the system's reason) on failure.
    void write(std::span<const std::span<const std::uint8_t>> pieces);
    // Appends size bytes of the open file fd from offset on (copied inside the
    // kernel where it can). EFCreateError on failure.
    void copyFrom(int fd, std::uint64_t offset, std::uint64_t size);
    // Flushes the content (and metadata) to disk. EFCreateError on failure.
    void sync();
    // Renames the temporary file over the target; the folder is not synced.
    // Refused with EFCreateError, the target untouched and the temporary file
    // removed, when the target is no longer the file that was locked: replaced
    // or changed by another program meanwhile (its content is kept).
    void replaceTarget();
    // After replaceTarget: the replaced file, still open (or invalid). Its
    // blocks are freed when it is closed, which can take a while; a caller
    // with many files closes them off its main path.
    fileio::FileDescriptor takeReplaced();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Flushes a folder's entries (a rename in it) to disk. Some file systems
// cannot sync a folder; the new name is in place whatever happens here.
void syncFolder(const std::string& folder);

// Writes bytes to a temporary file in the target's folder, flushes it to disk,
// then renames it over the target and syncs the folder (see TempFile). Throws
// EFCreateError naming the path on any failure; the old file is then whole.
void replaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// As above, with the content given as consecutive pieces that are written
// straight from where they lie (a header, then rows of a bitmap), without
// first gathering them into one buffer.
void replaceFile(const std::string& path, std::span<const std::span<const std::uint8_t>> pieces);

} // namespace graphics
