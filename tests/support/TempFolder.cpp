// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    // mkdtemp replaces the trailing XXXXXX in place, so the string must be writable and end in
    // exactly those six characters.
    std::string pattern = (fs::temp_directory_path() / "tonsa-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    // path_ is set only after success; when the constructor throws there is no object, so the
    // destructor does not run.
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // Tests take permissions away; give them back so that everything goes.
    std::error_code ignored;
    // Everything takes an error_code, so the destructor never throws; the walk simply stops at the
    // first error.
    for (fs::recursive_directory_iterator it(path_, ignored), end; !ignored && it != end; it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    // The iterator does not visit the root itself, so its permissions are restored separately
    // before remove_all.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& relative) const
{
    const fs::path path = fs::path(path_) / relative;
    // create_directories throws on failure, and for a plain name it has nothing to create.
    fs::create_directories(path.parent_path());
    return path.string();
}

std::vector<std::string> TempFolder::names() const
{
    std::vector<std::string> names;
    // The iterator skips "." and ".." and throws if the folder cannot be read.
    for (const fs::directory_entry& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
