// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One file format as the registry (engine/formats) knows it, and a picture
// file of that format held for recolouring. Each format's folder (engine/bmp,
// engine/png, ...) defines one FileFormat; the registry lists them, and
// nothing else decides what a file is.

#include "engine/colour/Rule.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/SafeFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fileformat {

// A library that a format's reader or writer runs on, as `tonsa --version` names it.
struct Library {
    std::string name;
    std::string version; // the one in use (for libraries without a way to ask: the one built against)
};

// What `tonsa info` says of a file.
struct Description {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string layout; // e.g. "24bit : TrueColorビットマップ", "PNG palette 4-bit, tRNS" (UTF-8)
};

// How a picture is written.
struct WriteOptions {
    bool fast = false; // speed before size (PNG: tonsa --fast)
};

// A picture file read once, recoloured in memory and written once, keeping
// everything the file holds besides the pixels as far as its format allows.
// Used by one thread at a time.
class PictureFile {
  public:
    virtual ~PictureFile();

    // The rule on every pixel; with paletteOnly on the palette's entries, every
    // index kept (a picture without a palette is refused with colour::ERefused).
    // Returns whether anything the file would hold differs: a pixel's colour or
    // transparency, a palette entry, a transparent colour. Found while the
    // pixels are processed (no second pass over them, no copy). A picture for
    // which it returns false need not be written: its file already says it.
    virtual bool process(const colour::Rule& rule, bool paletteOnly) = 0;

    // A copy to process beside this one (a dry run).
    virtual std::unique_ptr<PictureFile> copy() const = 0;

    // Pixels whose colour (or transparency) differs between this picture and
    // `before`, a copy of it taken before processing.
    virtual std::uint64_t changedPixels(const PictureFile& before) const = 0;

    // The whole file into temp (safe replacement, SafeFile.h); the bytes written.
    virtual std::uint64_t writeTo(graphics::TempFile& temp, const WriteOptions& options) const = 0;

    // The pixel format ordinal that the run log names, for formats that have one (BMP).
    virtual std::optional<std::uint8_t> pixelFormat() const { return std::nullopt; }
};

// What rewriting a file through PictureStream did.
struct StreamedFile {
    bool changed = false;     // as PictureFile::process says it
    std::uint64_t bytes = 0;  // written
};

// A picture file recoloured while it is copied into its replacement, a band of
// rows at a time through one reused buffer, so that the whole picture is never
// held: less memory, and a large file is written as fast as it is read. The
// result is what PictureFile's process and writeTo give, byte for byte. Used by
// one thread at a time; the file it was opened from must stay open.
class PictureStream {
  public:
    virtual ~PictureStream();

    // Refuses a rule the picture cannot take (colour::ERefused, as process
    // does). Returns false when it is known, before any pixel is read, that
    // the rule changes nothing the file holds: then nothing need be written.
    virtual bool mayChange(const colour::Rule& rule, bool paletteOnly) = 0;

    // Reads, recolours and writes the whole file into temp. Refusals as
    // mayChange; the file layer's errors when the file cannot be read (a file
    // found shorter than its headers said: another program changed it) or
    // temp cannot be written. Nothing of the source file is changed.
    virtual StreamedFile writeTo(graphics::TempFile& temp, const colour::Rule& rule, bool paletteOnly) = 0;

    // As PictureFile::pixelFormat.
    virtual std::optional<std::uint8_t> pixelFormat() const { return std::nullopt; }
};

// How many of a file's first bytes recognition looks at: enough for every
// format's signature.
inline constexpr std::size_t kHeadBytes = 16;

struct FileFormat {
    std::string_view name; // "BMP", "PNG"

    // Whether a file that begins with these bytes (kHeadBytes, fewer for a
    // shorter file) is of this format.
    bool (*recognises)(std::span<const std::uint8_t> head);

    // `tonsa info`'s description, from the headers alone (no pixel memory
    // asked for) of the regular file open as fd; path names it in messages.
    // Throws as open does.
    Description (*describe)(int fd, const std::string& path);

    // Reads the regular file open as fd (a caller may hold it locked) for
    // recolouring; path names it in messages. Throws graphics::EInvalidGraphic
    // for a file the reader refuses (its cause() says why, where the reader
    // knows), the file layer's errors for one it cannot read.
    std::unique_ptr<PictureFile> (*open)(int fd, const std::string& path);

    // The libraries the format runs on; null for none (a codec of our own).
    std::vector<Library> (*libraries)();

    // Formats the windows read and write as a graphics::Bitmap (BMP); null for others.
    graphics::Bitmap (*loadBitmap)(const std::string& path);
    void (*saveBitmap)(const graphics::Bitmap& bitmap, const std::string& path);

    // Opens the regular file open as fd to be recoloured as a stream; null
    // when this file's layout is not taken that way (the caller then uses
    // open). Throws as open does. Null for formats that only read whole.
    std::unique_ptr<PictureStream> (*openStream)(int fd, const std::string& path);
};

} // namespace fileformat
