// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/graphics/ColourProfile.h"

#include <cmath>
#include <cstring>

namespace graphics {

namespace {

constexpr std::size_t kHeaderBytes = 128; // then a tag count and 12-byte tag entries

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The data of a tag, empty when absent or outside the profile.
std::span<const std::uint8_t> findTag(std::span<const std::uint8_t> profile, const char (&signature)[5])
{
    if (profile.size() < kHeaderBytes + 4)
        return {};
    const std::uint64_t count = bigEndian32(profile.data() + kHeaderBytes);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t entry = kHeaderBytes + 4 + i * 12;
        if (entry + 12 > profile.size())
            return {};
        const std::uint8_t* e = profile.data() + entry;
        if (std::memcmp(e, signature, 4) != 0)
            continue;
        const std::uint64_t offset = bigEndian32(e + 4);
        const std::uint64_t size = bigEndian32(e + 8);
        if (offset + size > profile.size())
            return {};
        return profile.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    }
    return {};
}

// A primary ('XYZ ' type, s15Fixed16 numbers) near the sRGB one, D50-adapted.
bool primaryMatches(std::span<const std::uint8_t> tag, const double (&expected)[3])
{
    if (tag.empty())
        return true;
    if (tag.size() < 20 || std::memcmp(tag.data(), "XYZ ", 4) != 0)
        return false;
    for (int k = 0; k < 3; ++k) {
        const auto raw = static_cast<std::int32_t>(bigEndian32(tag.data() + 8 + 4 * k));
        if (std::fabs(raw / 65536.0 - expected[k]) > 0.02)
            return false;
    }
    return true;
}

// A tone curve is sRGB-like unless it is the identity (a linear profile) or
// a plain gamma far from 2.2.
bool curveMatches(std::span<const std::uint8_t> tag)
{
    if (tag.size() < 12 || std::memcmp(tag.data(), "curv", 4) != 0)
        return true; // parametric or absent: not ours to judge
    const std::uint32_t points = bigEndian32(tag.data() + 8);
    if (points == 0)
        return false;
    if (points == 1 && tag.size() >= 14) {
        const double gamma = ((tag[12] << 8) | tag[13]) / 256.0;
        return gamma > 1.8 && gamma < 2.6;
    }
    return true;
}

} // namespace

bool profileShowsAsSrgb(std::span<const std::uint8_t> profile)
{
    if (profile.size() < kHeaderBytes)
        return true;
    if (std::memcmp(profile.data() + 16, "RGB ", 4) != 0)
        return false;
    static constexpr double red[3] = {0.4361, 0.2225, 0.0139};
    static constexpr double green[3] = {0.3851, 0.7169, 0.0971};
    static constexpr double blue[3] = {0.1431, 0.0606, 0.7141};
    return primaryMatches(findTag(profile, "rXYZ"), red) && primaryMatches(findTag(profile, "gXYZ"), green) &&
           primaryMatches(findTag(profile, "bXYZ"), blue) && curveMatches(findTag(profile, "rTRC")) &&
           curveMatches(findTag(profile, "gTRC")) && curveMatches(findTag(profile, "bTRC"));
}

} // namespace graphics
