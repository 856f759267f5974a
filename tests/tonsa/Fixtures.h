// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Small pictures and temporary folders for the tool's tests.

#include "engine/graphics/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonsatest {

// A fresh folder under the system's temporary folder, removed with its content.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + relative, with any folders on the way created.
    std::string file(const std::string& relative) const;

  private:
    std::string path_;
};

// The four pixels of the 2 x 2 test picture, left to right, top to bottom:
// white, black, red, and (1, 0, 0), which the grey rules round differently.
inline const std::vector<graphics::TColor> kQuad = {0xFFFFFF, 0x000000, 0x0000FF, 0x000001};

graphics::Bitmap quadBitmap(graphics::PixelFormat format);
void writeQuad(const std::string& path, graphics::PixelFormat format = graphics::PixelFormat::Bit24);
std::vector<graphics::TColor> pixelsOf(const std::string& path);

std::vector<std::uint8_t> bytesOf(const std::string& path);
void writeText(const std::string& path, const std::string& text);

} // namespace tonsatest
