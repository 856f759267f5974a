// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The BMP Suite's list of files and their acceptable reference renderings.

#include <ostream>
#include <string>
#include <vector>

namespace bmptest {

struct SuiteEntry {
    std::string file;                    // e.g. "g/pal8.bmp"
    std::vector<std::string> references; // PNG names in reference/, any one acceptable
};

// Names the file in test output.
inline void PrintTo(const SuiteEntry& e, std::ostream* os)
{
    *os << e.file;
}

std::string suiteDir();

// Entries of references.txt whose file lies in the given folder ("g", "q" or "b").
std::vector<SuiteEntry> suiteEntries(const std::string& folder);

// A test name made of the file name's letters and digits.
std::string testNameFor(const std::string& file);

} // namespace bmptest
