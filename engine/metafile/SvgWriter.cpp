// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/metafile/SvgWriter.h"

#include <cstdio>

namespace metafile {

std::string svgNumber(double value)
{
    char text[40];
    // Fixed three decimals: 2.5 gives "2.500" and 0.0004 gives "0.000".
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string svgPrecise(double value)
{
    char text[40];
    // Nine significant digits, e.g. 0.123456789123 gives "0.123456789".
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string svgColor(graphics::TColor color)
{
    char text[8];
    // For channels 0..255, seven characters plus the terminator fill the buffer exactly: red 255,
    // green 0, blue 128 give "#ff0080".
    std::snprintf(text, sizeof text, "#%02x%02x%02x", graphics::redOf(color), graphics::greenOf(color),
                  graphics::blueOf(color));
    return text;
}

std::string base64(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters per started group of three bytes: 4 bytes give 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Up to three bytes pack into 24 bits, missing ones as zero; each 6-bit slice picks one
        // digit.
        const std::uint32_t n = (std::uint32_t(bytes[i]) << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        // A last group of one byte ends in "==", one of two bytes in a single "=".
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

SvgAttributes& SvgAttributes::set(std::string_view name, std::string_view value)
{
    // Each pair starts with a space, so text() can follow the tag name directly.
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    text_ += value;
    text_ += '"';
    return *this;
}

SvgAttributes& SvgAttributes::add(const SvgAttributes& more)
{
    text_ += more.text_;
    return *this;
}

std::string SvgElement::empty() const
{
    return "<" + tag_ + attributes_.text() + "/>";
}

std::string SvgElement::open() const
{
    return "<" + tag_ + attributes_.text() + ">";
}

std::string SvgElement::withContent(std::string_view xml) const
{
    return open() + std::string(xml) + "</" + tag_ + ">";
}

SvgDocument::SvgDocument(const std::string& rootTag)
    : out_("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n" + rootTag + "\n")
{
}

std::pair<std::string, bool> SvgDocument::idFor(const std::string& key, const char* prefix)
{
    // try_emplace inserts only for a new key; the name is given right after, so a repeated key
    // keeps the id it got first.
    const auto [it, added] = ids_.try_emplace(key);
    if (added)
        it->second = newId(prefix);
    return {it->second, added};
}

void SvgDocument::add(const std::string& element, const std::string& groupStyle)
{
    // Once full, elements are dropped and pending definitions stay unwritten.
    if (full())
        return;
    // Elements go out after the definitions they refer to.
    out_ += pendingDefinitions_;
    pendingDefinitions_.clear();
    // A change of style closes the open group and opens one for a non-empty style; an empty style
    // draws outside any group.
    if (groupStyle != openGroupStyle_) {
        if (!openGroupStyle_.empty())
            out_ += "</g>\n";
        if (!groupStyle.empty())
            out_ += "<g style=\"" + groupStyle + "\">\n";
        openGroupStyle_ = groupStyle;
    }
    out_ += element;
    out_ += '\n';
}

std::string SvgDocument::finish()
{
    // Definitions still pending here have no element after them and are not written.
    if (!openGroupStyle_.empty())
        out_ += "</g>\n";
    out_ += "</svg>\n";
    // Moving out leaves out_ unspecified, so finish is the last call on the document.
    return std::move(out_);
}

} // namespace metafile
