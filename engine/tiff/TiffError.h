#pragma once
// Why a TIFF file is refused. Every refusal of this folder goes through here,
// so its texts are in one place.

#include <cstdint>
#include <string>

namespace tiffile {

enum class Problem {
    NotTiff,
    NoPicture,
    DirectoryOutside,
    DirectoryLoop,
    DirectoriesOverlap,
    BadEntry,   // detail: the tag
    MissingTag, // detail: the tag
    BadSize,
    UnsupportedPhotometric, // detail: the value
    UnsupportedDepth,
    UnsupportedSampleFormat,
    UnsupportedPlanes,
    UnsupportedPredictor,
    LossyCompression,       // detail: the scheme
    UnsupportedCompression, // detail: the scheme
    BadColourMap,
    BlockOutside,
    BlockEmpty,
    BlocksOverlap,
    BlockOverlapsStructure,
    TooDense,        // a block claims more pixels than its data can hold
    OffsetTooLarge,  // the new data cannot be addressed by the file's offset fields
    LayoutDisagrees, // libtiff reads a tag otherwise than we do
    Library,         // detail text: libtiff's own message
};

// Throws graphics::EInvalidGraphic with the text for the problem ("TIFF: ...").
[[noreturn]] void refuse(Problem problem, std::uint64_t detail = 0);
[[noreturn]] void refuse(Problem problem, const std::string& detail);

} // namespace tiffile
