// SPDX-License-Identifier: GPL-2.0-or-later
#include "CorpusFiles.h"
#include "tests/support/Corpus.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace bmptest {

std::string suiteDir()
{
    return testsupport::corpusFile("bmpsuite");
}

// Reads references.txt anew on every call. Each line's first word is a file path and any further
// words are its acceptable references. Blank lines and lines starting with '#' are skipped, as are
// paths not starting with folder plus '/'. A file that cannot be opened gives an empty list,
// because the first getline fails.
std::vector<SuiteEntry> suiteEntries(const std::string& folder)
{
    std::ifstream in(suiteDir() + "/references.txt");
    std::vector<SuiteEntry> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        SuiteEntry e;
        words >> e.file;
        if (e.file.rfind(folder + "/", 0) != 0)
            continue;
        std::string ref;
        while (words >> ref)
            e.references.push_back(ref);
        entries.push_back(e);
    }
    return entries;
}

// Drops everything up to the first '/' and keeps only letters and digits, so "g/pal8-0.bmp"
// becomes "pal80bmp". With no '/', find gives npos, npos + 1 wraps to 0, and the whole name is
// used.
std::string testNameFor(const std::string& file)
{
    std::string name;
    for (char c : file.substr(file.find('/') + 1))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

} // namespace bmptest
