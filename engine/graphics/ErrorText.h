// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The engine's failures and warnings as codes, and the one table of their
// texts. A text is Japanese in the source and translated like every other
// text (engine/text); its arguments are "%1" to "%9". Code that fails names a
// code and its arguments, never a sentence of its own, so every message reads
// in the user's language.

#include <cstdint>
#include <string>
#include <vector>

namespace graphics {

enum class ErrorCode : std::uint16_t {
    // What a window shows: the texts of the platform the programs were made for.
    InvalidBitmap,
    StreamRead,
    CannotOpen,   // %1 path
    CannotCreate, // %1 path
    OutOfMemory,
    InvalidMetafile,
    InvalidPng,
    InvalidTiff,
    InvalidGif,

    // Why a file could not be read or written.
    NotRegularFile, // %1 one of the kinds below
    KindFifo,
    KindCharacterDevice,
    KindBlockDevice,
    KindSocket,
    KindOther,
    ReadOnly,
    InUse,
    ChangedMeanwhile,
    EmptyFile,
    OutputIsInput,
    ProtectedLink,
    PixelBudget, // %1 bytes needed, %2 the budget
    RleTooShort, // %1 bytes of RLE data, %2 width, %3 height
    NameEndsInCr,

    // What was written but could not be kept as it was.
    Warning,        // %1 the warning
    OwnerNotKept,   // %1 path, %2 owner:group before, %3 after
    FlagsNotKept,   // %1 path, %2 the flags' letters (as lsattr shows them)
    OtherHardLinks, // %1 path, %2 how many other names

    // Why a PNG file is refused.
    PngNoSignature,
    PngNoEnd,
    PngChunkTooLong,
    PngChunkName,
    PngChunkPastEnd, // %1 chunk
    PngChunkDamaged, // %1 chunk
    PngHeaderNotFirst,
    PngDataApart,
    PngNoData,
    PngHeaderLength,
    PngSizeOutOfRange,
    PngColourType,
    PngBitDepth,
    PngMethod,
    PngTransparencyTooLong,
    PngTransparencyGrey,
    PngTransparencyRgb,
    PngTransparencyWithAlpha,
    PngAnimated,
    PngUnknownCritical, // %1 chunk
    PngBadPalette,
    PngPaletteInGrey,
    PngPaletteTooLong,
    PngTransparencyBeforePalette,
    PngNoPalette,
    PngDataTooShort,
    PngCannotDecode, // %1 the decoder's own words

    // Why a TIFF file is refused.
    TiffNotTiff,
    TiffNoPicture,
    TiffDirectoryOutside,
    TiffDirectoryLoop,
    TiffDirectoriesOverlap,
    TiffBadEntry,    // %1 tag
    TiffMissingTag,  // %1 tag
    TiffBadSize,
    TiffPhotometric, // %1 value
    TiffDepth,
    TiffSampleFormat,
    TiffPlanes,
    TiffPredictor,
    TiffLossy,       // %1 compression
    TiffCompression, // %1 compression
    TiffColourMap,
    TiffBlockOutside,
    TiffBlockEmpty,
    TiffBlocksOverlap,
    TiffBlockOverStructure,
    TiffTooDense,
    TiffOffsetTooLarge,
    TiffLayoutDisagrees,
    TiffLibrary, // %1 libtiff's own words
    TiffCannotRead,
    TiffCannotEncode,

    // Why a GIF file is refused.
    GifNotGif,
    GifTruncated,
    GifUnknownBlock,
    GifNoColourTable,
    GifBadCodeSize,
    GifTooDense,
    GifIndexOutsideTable,
    GifDamagedData, // %1 giflib's own words

    // Why an operation is refused for a picture.
    NoPalette,
    ColourNotExact,     // %1 colour, %2 bits per channel
    ColourNotExactGrey, // %1 colour, %2 bits per channel
    TransparentKeyHit,
    BitmapColourTooDeep,

    Count // not a code
};

// A code with its arguments.
struct Message {
    ErrorCode code;
    std::vector<std::string> arguments;
};

// The text of a message in the language of the process.
std::string textOf(const Message& message);

} // namespace graphics
