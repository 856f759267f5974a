#include "tools/tonsa/InputList.h"

#include "engine/formats/Formats.h"
#include "engine/graphics/Errors.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace tonsa {

namespace fs = std::filesystem;

std::vector<std::string> splitList(std::istream& in, bool nullSeparated)
{
    std::vector<std::string> names;
    std::string name;
    while (std::getline(in, name, nullSeparated ? '\0' : '\n'))
        if (!name.empty())
            names.push_back(name);
    return names;
}

bool looksLikePicture(const std::string& path)
{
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
void walkFolder(const fs::path& folder, InputList& list)
{
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec) {
        list.problems.push_back("cannot read folder " + folder.string() + ": " + ec.message());
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename().native() < b.path().filename().native(); });
    for (const fs::directory_entry& entry : entries) {
        std::error_code typeError;
        if (entry.is_directory(typeError) && !entry.is_symlink(typeError)) {
            walkFolder(entry.path(), list);
        } else if (entry.is_regular_file(typeError) && looksLikePicture(entry.path().string())) {
            list.files.push_back(entry.path().string());
        } else {
            ++list.skipped;
        }
    }
}

void addNamed(const std::string& name, bool recursive, InputList& list)
{
    std::error_code ec;
    if (recursive && fs::is_directory(name, ec)) {
        walkFolder(name, list);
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
        addNamed(name, sources.recursive, list);
    if (sources.filesFrom) {
        std::vector<std::string> names;
        if (*sources.filesFrom == "-") {
            names = splitList(standardInput, sources.nullSeparated);
        } else {
            std::ifstream in(*sources.filesFrom, std::ios::binary);
            if (!in) {
                list.problems.push_back("cannot read the list " + *sources.filesFrom);
                list.listUnreadable = true;
                return list;
            }
            names = splitList(in, sources.nullSeparated);
        }
        for (const std::string& name : names)
            addNamed(name, sources.recursive, list);
    }
    return list;
}

} // namespace tonsa
