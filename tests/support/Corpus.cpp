// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/Corpus.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

std::string corpusFile(const std::string& relative)
{
    // The macro is pasted in front unchanged, and nothing checks that the file exists.
    return std::string(TONSA_CORPUS_DIR) + "/" + relative;
}

std::vector<std::string> corpusFiles(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> files;
    // The error_code overloads turn a missing or unreadable folder into a stopped loop instead of
    // an exception, so the files collected so far are returned.
    std::error_code missing;
    for (fs::recursive_directory_iterator it(corpusFile(folder), missing), end; !missing && it != end;
         it.increment(missing))
        if (it->is_regular_file() && (extension.empty() || it->path().extension() == extension))
            files.push_back(it->path().string());
    // Directory order is unspecified, so sorting keeps the list and test order the same on every
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string copyFromCorpus(const TempFolder& folder, const std::string& relative, const std::string& name)
{
    const std::string path = folder.file(name);
    // copy_file with default options fails when the destination exists, so each name can be used
    // once per folder.
    fs::copy_file(corpusFile(relative), path);
    // Adding owner_write keeps the copied file's other permission bits.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    return path;
}

} // namespace testsupport
