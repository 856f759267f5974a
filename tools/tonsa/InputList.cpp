// SPDX-License-Identifier: GPL-2.0-or-later
#include "tools/tonsa/InputList.h"

#include "engine/formats/Formats.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/TempFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <sys/stat.h>

namespace tonsa {

namespace fs = std::filesystem;

// Reads the stream in 64 KiB blocks and builds each name byte by byte, so memory stays bounded
// whatever the stream holds. With line feeds, "a\r\nb" gives "a\r" and "b", and "\n\n" alone gives
// no names and no problem.
ListNames splitList(std::istream& in, bool nullSeparated)
{
    const char separator = nullSeparated ? '\0' : '\n';
    ListNames list;
    std::string name;
    std::size_t withoutName = 0; // bytes since the last name
    std::array<char, 65536> buffer{};
    // read fails on the last, short block but still sets gcount, so the second test lets that
    // block through; the loop ends once a read yields nothing.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c != separator) {
                name += c;
                // Tested on every byte added, so a name is refused as soon as it reaches PATH_MAX
                // bytes, before the rest of it is read.
                if (name.size() >= PATH_MAX) {
                    list.problem = "a name in the list is longer than PATH_MAX (" + std::to_string(PATH_MAX) +
                                   " bytes); is it a list of names" +
                                   (nullSeparated ? std::string() : std::string(" (-0 for NUL-separated ones)")) +
                                   "?";
                    return list;
                }
                continue;
            }
            if (name.empty()) {
                // Only separators reach here while no name is pending, so this counts a run of
                // empty entries; it restarts after each name, and PATH_MAX separators in a row end
                // the reading.
                if (++withoutName >= PATH_MAX) {
                    list.problem = "the list holds no name in " + std::to_string(PATH_MAX) + " bytes";
                    return list;
                }
                continue;
            }
            list.names.push_back(std::move(name));
            // A moved-from string holds an unspecified value; clearing it gives the next name an
            // empty start.
            name.clear();
            withoutName = 0;
        }
    }
    // The last name need not end in a separator.
    if (!name.empty())
        list.names.push_back(std::move(name));
    return list;
}

// Keys each regular file by device and inode, keeps the first name met and drops the later ones,
// leaving the order otherwise as it was. A name that cannot be stat'ed or is no regular file is
// kept, so the run reports it. Example: "a.bmp" then "./a.bmp" keeps "a.bmp" and notes "./a.bmp"
// as the same file.
std::vector<std::string> dropRepeats(std::vector<std::string>& files)
{
    std::vector<std::string> notes;
    std::map<std::pair<dev_t, ino_t>, std::string> seen;
    std::vector<std::string> kept;
    kept.reserve(files.size());
    for (std::string& file : files) {
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            const auto [it, fresh] = seen.emplace(std::pair{st.st_dev, st.st_ino}, file);
            if (!fresh) {
                notes.push_back(file + " is the same file as " + it->second + "; it is processed once");
                continue;
            }
        }
        kept.push_back(std::move(file));
    }
    files = std::move(kept);
    return notes;
}

bool looksLikePicture(const std::string& path)
{
    // Only a GraphicsError is turned into false here.
    try {
        // The format registry knows each format by its first bytes; the readers decide the rest.
        return formats::recogniseFile(path) != nullptr;
    } catch (const graphics::GraphicsError&) {
        return false; // unreadable, or no regular file: not taken
    }
}

namespace {

// Adds the pictures under folder, each folder's entries in byte order of their
// names so that runs repeat. Links to folders are not followed (no loops);
// links to files are taken like files.
void walkFolder(const fs::path& folder, bool writes, InputList& list)
{
    // Temporary files that killed runs left are no pictures of the user's:
    // they are passed over, and removed when this run writes.
    if (writes)
        graphics::tempfiles::removeStale(folder.string());
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    // An error at any entry ends the listing, and the folder then adds nothing, not even the
    // entries read before it.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec) {
        list.problems.push_back("cannot read folder " + folder.string() + ": " + ec.message());
        return;
    }
    // Names are compared as raw bytes, not by locale, so the order is the same on every run.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename().native() < b.path().filename().native(); });
    for (const fs::directory_entry& entry : entries) {
        std::error_code typeError;
        if (graphics::tempfiles::isTempFileName(entry.path().filename().native()))
            continue;
        // is_directory follows a link while is_symlink does not, so a link to a folder fails this
        // test and, being no regular file, is counted as skipped. A type that cannot be read makes
        // these tests false, so that entry is skipped too.
        if (entry.is_directory(typeError) && !entry.is_symlink(typeError)) {
            walkFolder(entry.path(), writes, list);
        } else if (entry.is_regular_file(typeError) && looksLikePicture(entry.path().string())) {
            list.files.push_back(entry.path().string());
        } else {
            ++list.skipped;
        }
    }
}

void addNamed(const std::string& name, const InputSources& sources, InputList& list)
{
    std::error_code ec;
    // Without -r a folder's name goes on as a file name, and the file job refuses it when it
    // checks its input.
    if (sources.recursive && fs::is_directory(name, ec)) {
        walkFolder(name, sources.writes, list);
        return;
    }
    // A file named outright is taken as it is: the run says what it finds.
    list.files.push_back(name);
}

} // namespace

InputList gatherInputs(const InputSources& sources, std::istream& standardInput)
{
    InputList list;
    for (const std::string& name : sources.named)
        addNamed(name, sources, list);
    if (sources.filesFrom) {
        ListNames names;
        if (*sources.filesFrom == "-") {
            names = splitList(standardInput, sources.nullSeparated);
        } else {
            std::error_code ec;
            if (fs::is_directory(*sources.filesFrom, ec)) {
                names.problem = "it is a folder";
            } else {
                // Opened in binary so that every byte, CR included, reaches splitList unchanged.
                std::ifstream in(*sources.filesFrom, std::ios::binary);
                if (!in)
                    names.problem = std::strerror(errno);
                else
                    names = splitList(in, sources.nullSeparated);
            }
        }
        if (!names.problem.empty()) {
            list.problems.push_back("cannot read the list " + *sources.filesFrom + ": " + names.problem);
            list.listUnreadable = true;
            // Names from the command line stay in the list, but listUnreadable tells the caller
            // not to start the run.
            return list;
        }
        for (const std::string& name : names.names)
            addNamed(name, sources, list);
    }
    return list;
}

} // namespace tonsa
