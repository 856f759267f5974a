#include "engine/tiff/TiffImage.h"

#include "engine/graphics/PixelMemory.h"
#include "engine/graphics/ReadFile.h"
#include "engine/tiff/TiffError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tiffile {

TiffImage readTiff(std::vector<std::uint8_t> file)
{
    TiffImage image;
    image.file = std::move(file);
    image.structure = parseStructure(image.file);
    image.pages = readPages(image.file, image.structure);
    return image;
}

TiffImage loadTiffFile(const std::string& path)
{
    return readTiff(graphics::readCheckedFile(
        path, 8,
        [](std::span<const std::uint8_t> head) {
            if (!hasTiffHeader(head))
                refuse(Problem::NotTiff);
        },
        // The file is held whole; one larger than a picture may be is not read.
        graphics::pixelMemoryBudget()));
}

bool isTiffFile(const std::string& path)
{
    // Without blocking: a named pipe is no TIFF.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    std::uint8_t head[8] = {};
    const ssize_t got = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::pread(fd, head, sizeof head, 0) : -1;
    ::close(fd);
    return got == ssize_t(sizeof head) && hasTiffHeader(std::span<const std::uint8_t>(head, sizeof head));
}

EncodedTiff::EncodedTiff(TiffImage& image)
    : pieces_(placeBlocks(image.file, image.structure, image.pages, image.newBlocks))
{
}

std::vector<std::uint8_t> EncodedTiff::bytes() const
{
    std::vector<std::uint8_t> out;
    for (const auto& piece : pieces_)
        out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

} // namespace tiffile
