// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

std::vector<std::uint8_t> readFile(const std::string& path)
{
    // A file that cannot be opened throws; an empty file gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // istreambuf_iterator reads raw bytes, whitespace included, with no text conversion.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    // trunc makes shorter content replace a longer old file instead of leaving its tail.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream is closed before the check, so a failed final flush also counts as a failed
    // write.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void writeText(const std::string& path, std::string_view text)
{
    // The characters are passed as they are; no terminating zero is written.
    writeFile(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> filesEndingIn(const std::string& folder, std::string_view extension)
{
    std::vector<std::string> files;
    // With the error_code overload, an unreadable folder ends the loop and gives an empty list
    // instead of throwing.
    std::error_code ec;
    // extension() compares exactly, case included: "a.BMP" does not match ".bmp".
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == extension)
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace testsupport
