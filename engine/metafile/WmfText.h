// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Text of a Windows metafile: bytes in the code page of the font's character set,
// made into UTF-8 fit for an XML text node.

#include <cstdint>
#include <span>
#include <string>

namespace metafile {

// The iconv name of the code page for a LOGFONT character set.
const char* codePageOfCharset(std::uint8_t charset);

// Decodes bytes from that code page; an undecodable byte becomes '?'. Control
// characters are dropped and XML's special characters escaped.
std::string textToXml(std::span<const std::uint8_t> bytes, std::uint8_t charset);

// Escapes a UTF-8 string for an XML attribute or text node.
std::string escapeXml(const std::string& text);

} // namespace metafile
