/*
 * Turns a Problem and its detail into the English text of a graphics::EInvalidGraphic and throws
 * it. textOf picks one fixed sentence per Problem and splices detail only into those that name a
 * tag, a photometric value or a compression, or that pass on libtiff's own message. Both refuse
 * overloads end in that throw; the numeric one first turns its number into decimal text and calls
 * the string one.
 */
#include "engine/tiff/TiffError.h"

#include "engine/graphics/Errors.h"

namespace tiffile {

namespace {

// A Problem whose sentence has no place for detail drops it, so passing detail with such a problem
// is harmless.
std::string textOf(Problem problem, const std::string& detail)
{
    switch (problem) {
    case Problem::NotTiff:
        return "not a TIFF file";
    case Problem::NoPicture:
        return "the file holds no picture";
    case Problem::DirectoryOutside:
        return "a directory lies outside the file";
    case Problem::DirectoryLoop:
        return "the directories form a loop";
    case Problem::DirectoriesOverlap:
        return "two directories overlap";
    case Problem::BadEntry:
        return "tag " + detail + " has a value of the wrong kind or type, or outside the file";
    case Problem::MissingTag:
        return "tag " + detail + " is missing";
    case Problem::BadSize:
        return "the picture's size or layout is impossible";
    case Problem::UnsupportedPhotometric:
        return "photometric interpretation " + detail +
               " is not supported (only min-is-white, min-is-black, RGB and palette)";
    case Problem::UnsupportedDepth:
        return "only 1, 2, 4, 8 or 16 bits per sample, the same for every sample, are supported";
    case Problem::UnsupportedSampleFormat:
        return "only unsigned integer samples are supported";
    case Problem::UnsupportedPlanes:
        return "the planar configuration is not supported";
    case Problem::UnsupportedPredictor:
        return "the floating-point predictor is not supported";
    case Problem::LossyCompression:
        return "compression " + detail + " is lossy; the pixels could not be written back exactly";
    case Problem::UnsupportedCompression:
        return "compression " + detail + " cannot be written back";
    case Problem::BadColourMap:
        return "the colour map does not fit the picture";
    case Problem::BlockOutside:
        return "image data lies outside the file";
    case Problem::BlockEmpty:
        return "a strip or tile has no data";
    case Problem::BlocksOverlap:
        return "two strips or tiles share their data";
    case Problem::BlockOverlapsStructure:
        return "image data overlaps the file's directories or tag values";
    case Problem::TooDense:
        return "a strip or tile claims more pixels than its data can hold";
    case Problem::OffsetTooLarge:
        return "the new image data does not fit the file's offset fields";
    case Problem::LayoutDisagrees:
        return "libtiff reads the picture's tags otherwise than they are written";
    case Problem::Library:
        return "libtiff: " + detail;
    }
    // Reached only for a value outside the listed cases, such as one cast from a plain integer;
    // the detail alone is then the whole text.
    return detail;
}

} // namespace

void refuse(Problem problem, std::uint64_t detail)
{
    // Example: refuse(Problem::MissingTag, 273) throws with the text "TIFF: tag 273 is missing".
    refuse(problem, std::to_string(detail));
}

void refuse(Problem problem, const std::string& detail)
{
    // The "TIFF: " prefix goes on every text, so a library message reads "TIFF: libtiff: …".
    throw graphics::EInvalidGraphic("TIFF: " + textOf(problem, detail));
}

} // namespace tiffile
