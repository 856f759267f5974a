// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the files of a run come from: the command line, a list file or
// standard input (one name a line, or NUL-separated), and folders walked
// recursively.

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace tonsa {

struct InputSources {
    std::vector<std::string> named;       // as given on the command line
    std::optional<std::string> filesFrom; // a list file; "-" is standard input
    bool nullSeparated = false;           // the list's names end in NUL, not in a line feed
    bool recursive = false;               // folders stand for the pictures inside them
    bool writes = false;                  // the run writes: walked folders lose stale temporary files
};

struct InputList {
    std::vector<std::string> files;    // in the order named, folders in name order
    std::size_t skipped = 0;           // files inside folders that are no pictures
    std::vector<std::string> problems; // lists or folders that could not be read, one message each
    bool listUnreadable = false;       // the --files-from list could not be read: the run must not start
};

// Names in a list: split at line feeds (a CR before one is kept: it may be part of
// a name) or at NULs; empty entries are dropped. Read as a stream in bounded
// memory: a name longer than PATH_MAX, or PATH_MAX bytes without a name (a
// list that is no list, such as /dev/zero), stops the reading with a problem.
struct ListNames {
    std::vector<std::string> names;
    std::string problem; // empty when the list was read to its end
};
ListNames splitList(std::istream& in, bool nullSeparated);

// Drops the later names of a file named more than once (the same device and
// inode: links, "./x", hard links, a name given twice), so that each file is
// processed once per run. Returns a note for each name dropped.
std::vector<std::string> dropRepeats(std::vector<std::string>& files);

// The run's files. `standardInput` is read for a list named "-".
InputList gatherInputs(const InputSources& sources, std::istream& standardInput);

// Whether the file's first bytes are those of a picture the tool reads.
bool looksLikePicture(const std::string& path);

} // namespace tonsa
