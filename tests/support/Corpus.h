// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The shared corpus of real files written by others (TONSA_CORPUS_DIR). Tests
// read the files where they lie and copy one only to change it.

#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace testsupport {

// The corpus folder + "/" + relative, e.g. corpusFile("png/pngsuite/basn2c08.png").
std::string corpusFile(const std::string& relative);

// The regular files below the corpus folder (sub-folders included) whose names
// end in extension ("" for every file), sorted; none when the folder is missing.
std::vector<std::string> corpusFiles(const std::string& folder, const std::string& extension = "");

// The corpus file copied into folder under name, and writable (the corpus is
// read-only). Returns the copy's path.
std::string copyFromCorpus(const TempFolder& folder, const std::string& relative, const std::string& name);

} // namespace testsupport
