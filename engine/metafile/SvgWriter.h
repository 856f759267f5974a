// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A small builder for the SVG our metafile player writes: numbers and colours in
// one spelling, elements made of a tag and attributes in the order they are set,
// and a document that puts definitions (patterns) out before the element that
// first refers to them.

#include "engine/graphics/Color.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace metafile {

std::string svgNumber(double value);          // three decimals
std::string svgPrecise(double value);         // nine significant digits (scale factors)
std::string svgColor(graphics::TColor color); // "#rrggbb"
std::string base64(std::span<const std::uint8_t> bytes);

// Attributes in the order they are set, as ` name="value"` pairs.
class SvgAttributes {
  public:
    SvgAttributes& set(std::string_view name, std::string_view value);
    SvgAttributes& set(std::string_view name, double value) { return set(name, svgNumber(value)); }
    SvgAttributes& add(const SvgAttributes& more);
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

class SvgElement {
  public:
    explicit SvgElement(std::string_view tag) : tag_(tag) {}

    SvgElement& set(std::string_view name, std::string_view value)
    {
        attributes_.set(name, value);
        return *this;
    }
    SvgElement& set(std::string_view name, double value)
    {
        attributes_.set(name, value);
        return *this;
    }
    SvgElement& add(const SvgAttributes& more)
    {
        attributes_.add(more);
        return *this;
    }

    std::string empty() const;                           // <tag .../>
    std::string open() const;                            // <tag ...>
    std::string withContent(std::string_view xml) const; // <tag ...>xml</tag>

  private:
    std::string tag_;
    SvgAttributes attributes_;
};

class SvgDocument {
  public:
    // The XML declaration and the root element.
    explicit SvgDocument(const std::string& rootTag);

    // Beyond this the drawing is passed over: a hostile file cannot make a
    // document that takes more memory and time than any real picture.
    static constexpr std::size_t kMaxBytes = std::size_t(256) << 20;
    bool full() const { return out_.size() + pendingDefinitions_.size() > kMaxBytes; }

    // A definition goes out just before the next element.
    void define(const std::string& definition)
    {
        if (!full())
            pendingDefinitions_ += definition;
    }
    // A name for a definition, not given before in this document.
    std::string newId(const char* prefix) { return prefix + std::to_string(nextId_++); }
    // The name of the definition whose content is `key`; a new one (second:
    // true) the first time, so that a definition the drawing repeats goes out once.
    std::pair<std::string, bool> idFor(const std::string& key, const char* prefix);
    // One element on a line of its own. Consecutive elements of the same
    // group style (a blend mode) share one group: blending each alone would
    // composite the whole picture once per element.
    void add(const std::string& element, const std::string& groupStyle = {});
    std::string finish();

  private:
    std::string out_;
    std::string pendingDefinitions_;
    int nextId_ = 0;
    std::unordered_map<std::string, std::string> ids_;
    std::string openGroupStyle_;
};

} // namespace metafile
