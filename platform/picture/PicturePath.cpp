// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/picture/PicturePath.h"

namespace platform {

std::string fileNamePart(const std::string& path)
{
    // Only "/" separates folders, so "a\b.c" is one file name.
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string extensionPart(const std::string& path)
{
    const std::string name = fileNamePart(path);
    // The last dot wins: "x.tar.gz" gives ".gz", and ".hidden" gives the whole name.
    // "dir.v2/readme" gives "" because only the file name is searched.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace platform
