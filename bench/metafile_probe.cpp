// SPDX-License-Identifier: GPL-2.0-or-later
// Opens one metafile the way the programs do and reports, on one line of
// stdout, how far it got:
//   opened  -  -  WIDTH  HEIGHT
//   refused STAGE  MESSAGE  -  -
// STAGE is where it stopped: "read" (the file and its header), "convert" (the
// records to SVG) or "draw" (the SVG into a bitmap). With OUT.bmp the picture
// is also written there; with OUT.svg the SVG made of the records. bench/metafile_corpus.py runs it once per file and
// measures each run's time and memory from the outside.
//
//   metafile_probe FILE [OUT.bmp | OUT.svg]

#include "engine/graphics/BmpCodec.h"
#include "engine/graphics/Errors.h"
#include "engine/graphics/SafeFile.h"
#include "engine/metafile/MetafileRender.h"
#include "engine/metafile/SvgRaster.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

metafile::MetafileKind kindOf(const std::string& path)
{
    std::string extension = path.substr(path.find_last_of('.') + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "wmf" ? metafile::MetafileKind::Windows : metafile::MetafileKind::Enhanced;
}

bool hasPlaceableHeader(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char key[4] = {};
    in.read(reinterpret_cast<char*>(key), 4);
    return key[0] == 0xD7 && key[1] == 0xCD && key[2] == 0xC6 && key[3] == 0x9A;
}

int refused(const char* stage, const std::exception& e, const std::string& detail)
{
    std::cout << "refused\t" << stage << '\t' << e.what() << (detail.empty() ? "" : " (" + detail + ")")
              << "\t-\t-\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: metafile_probe FILE [OUT.bmp | OUT.svg]\n";
        return 2;
    }
    const std::string path = argv[1];
    const char* stage = "read";
    std::string detail; // what the message alone does not tell
    try {
        const metafile::Metafile m = metafile::Metafile::loadFile(path, kindOf(path));
        stage = "convert";
        const std::string svg = metafile::metafileToSvg(m, m.width(), m.height());
        if (argc == 3 && std::string(argv[2]).ends_with(".svg"))
            graphics::replaceFile(argv[2], std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
        stage = "draw";
        detail = std::to_string(m.width()) + "x" + std::to_string(m.height());
        const graphics::Bitmap picture = metafile::rasterizeSvg(svg, m.width(), m.height());
        if (argc == 3 && !std::string(argv[2]).ends_with(".svg"))
            graphics::saveBmpFile(picture, argv[2]);
        std::cout << "opened\t-\t-\t" << picture.width() << '\t' << picture.height() << '\n';
        return 0;
    } catch (const std::exception& e) {
        if (stage == std::string("read") && kindOf(path) == metafile::MetafileKind::Windows && !hasPlaceableHeader(path))
            detail = "no placeable header";
        return refused(stage, e, detail);
    }
}
