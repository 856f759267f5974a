#include "tools/tonsa/VersionText.h"

#include <CLI/Version.hpp>

#include <gnu/libc-version.h>

namespace tonsa {

std::string versionText()
{
    std::string text = std::string("tonsa ") + TONSA_VERSION + "\n";
    text += std::string("engine ") + TONSA_VERSION + " (bitmaps, colour operations, safe file replacement)\n";
    text += std::string("CLI11 ") + CLI11_VERSION + " (command line, compiled in)\n";
    text += std::string("GNU C library ") + gnu_get_libc_version(); // the caller ends the last line
    return text;
}

} // namespace tonsa
