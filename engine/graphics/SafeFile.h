// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Replacing a file without ever leaving a partial one under its name.
//
// replaceFile does it in one call. The steps are public for callers that
// replace many files together (write every temporary file, make them durable
// with one sync, then rename each):
//   TempFile temp(path);             checks the target, creates a locked
//                                    temporary file beside it carrying the
//                                    target's metadata
//   temp.write(pieces); temp.sync(); content, made durable
//   temp.replaceTarget();            renamed over the target
//   syncFolder(temp.folder());       the rename made durable

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>

namespace graphics {

// A temporary file in the target's folder that is removed unless it replaced
// its target: on destruction, and when SIGINT, SIGTERM or SIGHUP ends the
// program (where the program left their handling at the default). It holds an
// exclusive flock while it exists, so that the cleanup of temporary files left
// by killed runs (done here, once per folder and process) never takes it.
class TempFile {
  public:
    // path: the file to replace. A symbolic link keeps pointing where it did
    // and the file it leads to is replaced. Refused with EFCreateError naming
    // path, nothing touched: a target that is not a regular file, one without
    // any write permission bit (read-only for everyone, root included), one the
    // user may not write, a folder the user may not write in.
    //
    // The metadata is carried over now, before any content, so that one sync
    // of the content makes it durable too: the permission bits; the owner and
    // group where the user may set them; the extended attributes (ACLs among
    // them) where the file system and the user's rights allow. A new file gets
    // the bits of the process's umask.
    explicit TempFile(const std::string& path);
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

    // Appends the pieces in order, straight from where they lie. EFCreateError
    // (with the system's reason) on failure.
    void write(std::span<const std::span<const std::uint8_t>> pieces);
    // Flushes the content (and metadata) to disk. EFCreateError on failure.
    void sync();
    // Renames the temporary file over the target; the folder is not synced.
    // EFCreateError on failure, the target then untouched.
    void replaceTarget();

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
