// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A metafile held as its file's bytes, with the size in screen pixels that its
// own header gives it (the frame of an enhanced metafile; the placeable
// header's box of a Windows metafile, or the window its records set up), at 96
// pixels per inch.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace metafile {

enum class MetafileKind { Enhanced, Windows };

class Metafile {
  public:
    // Checks the header and takes the size from it. Throws EInvalidGraphic with
    // "メタファイルが不正です" when the bytes are no metafile of that kind.
    static Metafile fromBytes(std::vector<std::uint8_t> bytes, MetafileKind kind);

    // Reads a file (EFOpenError when it cannot be read, or is no regular file)
    // and checks it as above. The header is checked on the file's first bytes
    // before the rest is read, and a file above kMaxFileBytes is refused with
    // EOutOfResources: a hostile file never gets read whole.
    static Metafile loadFile(const std::string& path, MetafileKind kind);
    static constexpr std::uint64_t kMaxFileBytes = 256u << 20;

    MetafileKind kind() const { return kind_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    Metafile() = default;

    MetafileKind kind_ = MetafileKind::Enhanced;
    std::vector<std::uint8_t> bytes_;
    int width_ = 0;
    int height_ = 0;
};

// Which kind of metafile a file holds, from its first kKindHeadBytes bytes: an
// enhanced metafile starts with its header record and signature; anything else
// is taken for a Windows metafile, whose reader then checks it.
inline constexpr std::size_t kKindHeadBytes = 44;
MetafileKind kindOfMetafile(std::span<const std::uint8_t> head);

// a * b / c rounded to the nearest integer, halves away from zero; the scaling
// the old platform used for every metric conversion. c must not be 0.
int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c);

} // namespace metafile
