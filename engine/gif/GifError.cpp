/*
 * Turns each kind of refused GIF into a readable reason and throws it as graphics::EInvalidGraphic
 * with "GIF: " before it; only damaged image data carries the caller's detail, in brackets.
 */
#include "engine/gif/GifError.h"

#include "engine/graphics/Errors.h"

namespace gif {

namespace {

std::string textOf(Problem problem, const std::string& detail)
{
    switch (problem) {
    case Problem::NotGif:
        return "not a GIF file";
    case Problem::Truncated:
        return "the file ends inside a block";
    case Problem::UnknownBlock:
        return "an unknown block follows the frames";
    case Problem::NoColourTable:
        return "a frame has no colour table";
    case Problem::BadCodeSize:
        return "a frame's LZW code size is impossible";
    case Problem::TooDense:
        return "a frame claims more pixels than its data can hold";
    case Problem::IndexOutsideTable:
        return "a pixel uses a colour beyond its colour table";
    case Problem::DamagedData:
        return "damaged image data (" + detail + ")";
    }
    // Reached only for a value outside the listed ones; the detail alone is then the text.
    return detail;
}

} // namespace

void refuse(Problem problem, const std::string& detail)
{
    throw graphics::EInvalidGraphic("GIF: " + textOf(problem, detail));
}

} // namespace gif
