// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A fresh empty folder under the system's temporary folder, removed with its
// content (read-only entries included) when the object goes.

#include <string>
#include <vector>

namespace testsupport {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + relative, with any folders on the way created.
    std::string file(const std::string& relative) const;
    // The entries, sorted, without "." and "..".
    std::vector<std::string> names() const;

  private:
    std::string path_;
};

} // namespace testsupport
