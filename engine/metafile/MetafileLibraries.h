// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The libraries metafiles are drawn with, and their versions, for the
// programs' version texts.

#include <string>
#include <vector>

namespace metafile {

struct LibraryVersion {
    std::string name;
    std::string version; // the one in use where the library says it, else the one built against
    std::string role;    // what it does here, for the reader of the version text
};

std::vector<LibraryVersion> metafileLibraries();

} // namespace metafile
