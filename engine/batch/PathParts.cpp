// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/batch/PathParts.h"

namespace batch {

namespace {

// Index just past the last "/", or 0 when there is none.
std::size_t nameStart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

} // namespace

std::string folderPart(std::string_view path)
{
    return std::string(path.substr(0, nameStart(path)));
}

std::string fileNamePart(std::string_view path)
{
    return std::string(path.substr(nameStart(path)));
}

std::string extensionPart(std::string_view path)
{
    const std::string_view name = path.substr(nameStart(path));
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

bool hasBmpExtension(std::string_view path)
{
    std::string ext = extensionPart(path);
    // ASCII rule only: other bytes (parts of multi-byte characters) stay as they are.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext == ".bmp";
}

} // namespace batch
