// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/VersionText.h"

#include "engine/formats/Formats.h"
#include "engine/metafile/MetafileLibraries.h"

#include <CLI/Version.hpp>

#include <gnu/libc-version.h>

#include <string_view>

namespace tonsa {

namespace {

std::string formatNames()
{
    // Format names are joined with ", " with no leading separator. If formats::all() is empty, the
    // result is an empty string.
    std::string names;
    for (const fileformat::FileFormat* format : formats::all())
        names += (names.empty() ? "" : ", ") + std::string(format->name);
    return names;
}

} // namespace

std::string versionText()
{
    // TONSA_VERSION is used again for the engine line, so the tool and the engine always show the
    // same version.
    std::string text = std::string("tonsa ") + TONSA_VERSION + "\n";
    text += "License GPL-2.0-or-later: GNU General Public License, version 2 or later\n";
    text += std::string("engine ") + TONSA_VERSION + " (" + formatNames() +
            "; colour operations, safe file replacement)\n";
    // Each format library gives one "name version" line. Each metafile library below gets the same
    // kind of line, with its role added in brackets.
    for (const fileformat::Library& library : formats::libraries())
        text += library.name + " " + library.version + "\n";
    for (const metafile::LibraryVersion& library : metafile::metafileLibraries())
        text += library.name + " " + library.version + " (" + library.role + ")\n";
    // CLI11_VERSION comes from the CLI11 header, so this is the version compiled in, not one found
    // at run time.
    text += std::string("CLI11 ") + CLI11_VERSION + " (command line, compiled in)\n";
    // The C++ runtime has no call that says its version: the one built against.
    text += "GNU C++ library " + std::to_string(_GLIBCXX_RELEASE) + " (libstdc++, GCC runtime libgcc_s)\n";
    text += std::string("GNU C library ") + gnu_get_libc_version(); // the caller ends the last line
    return text;
}

} // namespace tonsa
