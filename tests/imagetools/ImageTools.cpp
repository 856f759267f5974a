// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/imagetools/ImageTools.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include <stdio.h>

namespace imagetools {

// Wraps the text in single quotes and turns each quote inside into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void run(const std::string& command)
{
    // Standard error is merged into standard output, so a tool's complaints appear in the test
    // log; any non-zero status from the shell throws with the status and the command.
    const int status = std::system((command + " 2>&1").c_str());
    if (status != 0)
        throw std::runtime_error("command failed (" + std::to_string(status) + "): " + command);
}

std::vector<std::uint8_t> output(const std::string& command)
{
    // Only standard output is captured; standard error passes through to the test's own.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + command);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    // Reads in 64 KiB chunks until end of file, keeping everything in order.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // A failing exit status throws only after all output has been read.
    if (::pclose(pipe) != 0)
        throw std::runtime_error("command failed: " + command);
    return bytes;
}

std::vector<std::uint16_t> magickPixels(const std::string& path, const std::string& options)
{
    // Each frame or page on its own: some operators (-fx) make one picture of
    // a whole list. /usr/bin: ImageMagick's own, whatever else is on the PATH.
    const std::vector<std::uint8_t> count =
        output("/usr/bin/identify -format '%n\\n' " + quoted(path) + " | head -n 1");
    // identify prints one count per frame and head keeps the first; atoi gives 0 for empty or
    // unreadable output, and max raises that to 1 frame.
    const int frames = std::max(1, std::atoi(std::string(count.begin(), count.end()).c_str()));
    std::string command = "/usr/bin/convert";
    for (int i = 0; i < frames; ++i)
        command += " '(' " + quoted(path + "[" + std::to_string(i) + "]") + " " + options + " ')'";
    const std::vector<std::uint8_t> rgba = output(command + " -depth 16 -endian LSB rgba:-");
    std::vector<std::uint16_t> values(rgba.size() / 2);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::uint16_t>(rgba[2 * i] | (rgba[2 * i + 1] << 8));
    return values;
}

std::size_t differingColours(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b)
{
    if (a.size() != b.size())
        return a.size() / 4 + b.size() / 4 + 1;
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 4 <= a.size(); i += 4)
        if (a[i + 3] != 0 && (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]))
            ++differing;
    return differing;
}

namespace {

std::string hex(const colour::DeepColour& c)
{
    char text[16];
    // Four hex digits per channel, ImageMagick's 16-bit colour notation, e.g. #FFFF00000000.
    std::snprintf(text, sizeof text, "#%04X%04X%04X", c.red, c.green, c.blue);
    return text;
}

} // namespace

std::vector<MagickOperation> magickOperations(const std::string& picture, unsigned top)
{
    const std::string m = std::to_string(top);
    // -fx sees channels as 0 to 1, so multiplying by top gives levels and floor truncates; the
    // tiny addend keeps an exact level from flooring one lower, e.g. top 255, r = 1, g = b = 0
    // gives 85, shown as 85/255.
    const std::string average = "floor((r+g+b)*" + m + "/3+0.0001)";
    std::vector<MagickOperation> operations{
        {"invert", colour::Rule{colour::Operation::Invert}, "-channel RGB -negate +channel"},
        {"gray", colour::Rule{colour::Operation::Gray}, "-channel RGB -fx '" + average + "/" + m + "' +channel"},
        {"invgray", colour::Rule{colour::Operation::InvertGray},
         "-channel RGB -fx '(" + m + "-" + average + ")/" + m + "' +channel"},
    };
    // The first pixel's colour and the next colour that differs from it.
    const std::vector<std::uint16_t> pixels = magickPixels(picture);
    std::set<std::uint64_t> present;
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4)
        present.insert(std::uint64_t(pixels[i]) << 32 | std::uint64_t(pixels[i + 1]) << 16 | pixels[i + 2]);
    const colour::DeepColour first{pixels[0], pixels[1], pixels[2]};
    colour::DeepColour second = first;
    // Stops at the first pixel whose colour differs from the first; if every pixel matches, second
    // stays equal to first.
    for (std::size_t i = 4; i + 4 <= pixels.size() && second == first; i += 4)
        second = {pixels[i], pixels[i + 1], pixels[i + 2]};
    colour::DeepColour spare{1, 2, 3};
    // Starting at {1, 2, 3}, blue steps by 7 until the colour is absent from the picture, so the
    // spare never matches a real pixel.
    while (present.count(std::uint64_t(spare.red) << 32 | std::uint64_t(spare.green) << 16 | spare.blue) != 0)
        spare.blue = static_cast<std::uint16_t>(spare.blue + 7);
    colour::Rule exchange{colour::Operation::Exchange};
    exchange.color1 = {first};
    exchange.color2 = {second};
    // The swap goes through the spare: first becomes spare, second becomes first, spare becomes
    // second; going straight from first to second would let the second step turn the original
    // first pixels back.
    operations.push_back({"exchange", exchange,
                          // Alpha is put aside: a colour matches whatever a pixel's transparency.
                          "-alpha off -fuzz 0 -fill '" + hex(spare) + "' -opaque '" + hex(first) + "' -fill '" +
                              hex(first) + "' -opaque '" + hex(second) + "' -fill '" + hex(second) + "' -opaque '" +
                              hex(spare) + "' -alpha on"});
    return operations;
}

} // namespace imagetools
