// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Test names made from file names: GoogleTest takes only letters, digits and '_'.

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// text with every character but a letter or a digit turned into '_'.
inline std::string testNameOf(std::string_view text)
{
    std::string name;
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace testsupport
