// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a replacing file takes over from the file it replaces besides the
// content: owner and group, extended attributes (ACLs among them), the inode
// flags a user may set, and the permission bits.

#include "engine/graphics/ErrorText.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace graphics {

// Gives the open file `to` the metadata of the file `from` (status `st`, open
// as fromFd, or -1 to go by fromPath without following a link). Returns a
// warning for each thing that could not be kept (owner and group without the
// right to set them; flags the file system or the user's rights refuse),
// naming shownPath. Throws EFCreateError naming shownPath when the bits
// cannot be set.
std::vector<Message> carryMetadata(const struct stat& st, int fromFd, const std::string& fromPath, int to,
                                   const std::string& shownPath);

// The permission bits a new file gets under the process's umask.
mode_t newFileMode();

} // namespace graphics
