#include "tests/imagetools/ImageTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <unistd.h>

namespace imagetools {

Scratch::Scratch()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tonsa-image-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
}

Scratch::~Scratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void run(const std::string& command)
{
    const int status = std::system((command + " 2>&1").c_str());
    if (status != 0)
        throw std::runtime_error("command failed (" + std::to_string(status) + "): " + command);
}

std::vector<std::uint8_t> output(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + command);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    if (::pclose(pipe) != 0)
        throw std::runtime_error("command failed: " + command);
    return bytes;
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint16_t> magickColours(const std::string& path, const std::string& options)
{
    // /usr/bin/convert: ImageMagick's own, whatever else is on the PATH.
    const std::vector<std::uint8_t> rgba =
        output("/usr/bin/convert " + quoted(path) + " " + options + " -depth 16 -endian LSB rgba:-");
    std::vector<std::uint16_t> colours;
    colours.reserve(rgba.size() / 8 * 3);
    for (std::size_t i = 0; i + 8 <= rgba.size(); i += 8)
        for (std::size_t c = 0; c < 3; ++c)
            colours.push_back(static_cast<std::uint16_t>(rgba[i + 2 * c] | (rgba[i + 2 * c + 1] << 8)));
    return colours;
}

} // namespace imagetools
